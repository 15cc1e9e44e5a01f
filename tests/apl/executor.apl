#! -q
      1+1
2
      ¯128-1
¯129
      1.5+1.5
3
      1J2+1J¯2
2
      ⎕FR←1287
      0.1+0.2
0.3
      2147483647+1
2147483648
      ⎕FR←645
      1 ⋄ 2 ⋄ 3
1
2
3
      'a' 1
a 1
      ←3
SYNTAX ERROR: The function requires a left argument
|      ←3
|      ∧
      /3
SYNTAX ERROR: The function requires a left argument
|      /3
|      ∧
      ⎕←5
5
      A←⎕←3
3
      A
3
      ⍞←'abc'
abc
      B←⍞
#< typed line
      B
typed line
      X←⎕
⎕:
      2+3
      X
5
      10+⎕
⎕:
      5
15
      1+⎕
⎕:
      undefined
VALUE ERROR: Undefined name: undefined
|      undefined
|      ∧
⎕:
      7
8
      ⎕A+1
DOMAIN ERROR
|      ⎕A+1
|        ∧
      ⍕1 2.5
1 2.5
      ⎕FMT 3
3
      {⍵} 5
5
      3 {⍺⍵} 4
3 4
      ⎕TRAP←'ab'
DOMAIN ERROR
|      ⎕TRAP←'ab'
|           ∧
