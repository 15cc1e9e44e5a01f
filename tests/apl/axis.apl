#! -q
      M←3 4⍴⍳12
      ⌽[1]M
9 10 11 12
5  6  7  8
1  2  3  4
      ⌽[1+1]M
 4  3  2 1
 8  7  6 5
12 11 10 9
      (⌽[1])M
9 10 11 12
5  6  7  8
1  2  3  4
      2+⌽[1]M
11 12 13 14
 7  8  9 10
 3  4  5  6
      1 0 ¯1⌽[2]M
 2 3  4  1
 5 6  7  8
12 9 10 11
      ⌽[1]⌽[2]M
12 11 10 9
 8  7  6 5
 4  3  2 1
      ⊃⌽[1]M
9
      ⊃⌽M
4
      ⎕IO←0
      ⌽[0]M
9 10 11 12
5  6  7  8
1  2  3  4
      ⎕IO←1
      [1]
SYNTAX ERROR
|      [1]
|      ∧
      ⌽[1][2]M
SYNTAX ERROR
|      ⌽[1][2]M
|      ∧
      ⌽[]M
SYNTAX ERROR
|      ⌽[]M
|       ∧
      -[1]M
SYNTAX ERROR
|      -[1]M
|      ∧
      ⍉[1]M
SYNTAX ERROR
|      ⍉[1]M
|      ∧
      ⍴[1]M
SYNTAX ERROR
|      ⍴[1]M
|      ∧
      ⊃[1]M
SYNTAX ERROR
|      ⊃[1]M
|      ∧
      1 2⊃[1]3
SYNTAX ERROR
|      1 2⊃[1]3
|         ∧
      ⌽[3]M
INDEX ERROR: Invalid axis
|      ⌽[3]M
|      ∧
      ⌽[1 2]M
LENGTH ERROR: Invalid axis
|      ⌽[1 2]M
|      ∧
      ⌽[1.5]M
DOMAIN ERROR: Invalid axis
|      ⌽[1.5]M
|      ∧
      ⌽['a']M
DOMAIN ERROR: Invalid axis
|      ⌽['a']M
|      ∧
      M
1  2  3  4
5  6  7  8
9 10 11 12
