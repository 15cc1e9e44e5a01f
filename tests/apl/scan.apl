#! -q
      -\5.5 3 1
5.5 2.5 3.5
      +\2147483647 1
2147483647 2147483648
      >\1 1 1 0 1
1 0 1 1 1
      ≠\1 1 0 1
1 0 0 1
      ⍲\1 0 3
DOMAIN ERROR
|      ⍲\1 0 3
|      ∧
      'ab'⌈\1 2
SYNTAX ERROR: The function does not take a left argument
|      'ab'⌈\1 2
|          ∧
      +\⍳0

      +\5
5
      +⍀1 3⍴1 2 3
1 2 3
      -\1 2 3 4
1 ¯1 2 ¯2
      ÷\1 2 4
1 0.5 2
      ÷\1 0 2
DOMAIN ERROR: Divide by zero
|      ÷\1 0 2
|      ∧
      ×\1 2 3 4
1 2 6 24
      ⌈\3 1 4 1 5 9 2 6
3 3 4 4 5 9 9 9
      ⌊⍀3 2⍴5 1 4 9 2 6
5 1
4 1
2 1
      +\2 3⍴⍳6
1 3  6
4 9 15
      +⍀2 3⍴⍳6
1 2 3
5 7 9
      +\[1]2 3⍴⍳6
1 2 3
5 7 9
      -\2 3⍴⍳6
1 ¯1 2
4 ¯1 5
      -⍀2 3⍴⍳6
 1  2  3
¯3 ¯3 ¯3
      <\3 1 4 1 5
3 0 0 0 0
      =\1 0 0
1 0 1
      ⍱\2
DOMAIN ERROR
|      ⍱\2
|      ∧
      ⍱\0 0
0 1
      {⍺-⍵}\1 2 3 4
1 ¯1 2 ¯2
      {⍺,⍵}\'abc'
a ab  abc 
      +\(1 2)(3 4)(5 6)
 1 2  4 6  9 12 
      {}\1 2
VALUE ERROR: No result was provided when the context expected one
|      {}\1 2
|        ∧
      ⊢\1 2 3
1 2 3
      ⊣\1 2 3
1 1 1
      ¯1↑+\100000⍴30000
3000000000
      ¯1↑+\70000⍴1
70000
      1,(+\)1 2
1 1 3
      z←⌈⍀2 2⍴4 1 3 5 ⋄ z
4 1
4 5
      (9191⌶)1
0
      -\1.5 2 4
1.5 ¯0.5 3.5
      ÷\1 2 4
1 0.5 2
      ÷\1 0 2
DOMAIN ERROR: Divide by zero
|      ÷\1 0 2
|      ∧
      (9191⌶)0
1
      {⍺-⍵}⍀3 2⍴1.5 2 4 8 1 3
 1.5  2
¯2.5 ¯6
¯1.5 ¯3
      ∨\12 18 8 5
12 6 2 1
      ∧⍀2 2⍴70001 4 70002 6
     70001  4
4900210002 12
      |\5 7 3 9
5 2 3 0
      -\1J1 2J2 3
1J1 ¯1J¯1 2J¯1
      +\'ab'
DOMAIN ERROR
|      +\'ab'
|      ∧
      ⎕FR←1287 ⋄ ⎕PP←34 ⋄ ×\3486784401 3486784401 3
3486784401 12157665459056928801 36472996377170786403
      ⎕FR←645 ⋄ ⎕PP←10
      ⍝ under decimal floats integer products scan row by row through the kernel, which writes whole
      ⍝ words from each row's start: a row that ends inside a word leaves the pocket after the result alone
      ⎕FR←1287
      x←×\1 2 3 4
      y←×\1 2 3 4 5
      z←×\2 3⍴1 2 3 4 5 6
      w←×⍀3 3⍴1 2 3 4 5 6 7 8 9
      v←+\2147483647 1 1
      x ⋄ y ⋄ z ⋄ w ⋄ v
1 2 6 24
1 2 6 24 120
1  2   6
4 20 120
 1  2   3
 4 10  18
28 80 162
2147483647 2147483648 2147483649
      ⎕FR←645
