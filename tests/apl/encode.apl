#! -q
      ⍝ A scalar radix: one digit, or the plain sum
      1⊥1 2 3
6
      10⊤123
3
      10⊥1 2 3
123
      2⊥1 0 1
5
      ⎕PP←15
      1000⊥1000 1000 1000 1000
1001001001000
      24 60 60⊥1 2 3
3723
      2 3⊥1 2 3 4
LENGTH ERROR
|      2 3⊥1 2 3 4
|         ∧
      ⍬⊥⍬
0
      ''⊥''
0
      'ab'⊥'ab'
DOMAIN ERROR
|      'ab'⊥'ab'
|          ∧
      10 10 10⊤123
1 2 3
      0 10⊤123
12 3
      5 0 10⊤1234
0 123 4
      4 ¯3⊤7
1 ¯2
      2 2 2⊤¯1
1 1 1
      (12⍴2)⊤¯3
1 1 1 1 1 1 1 1 1 1 0 1
      ⍴''⊤5
0
      3 0 2⊤7
0 3 1
      3 ¯2⊤5
0 ¯1
      2 2⊤⍳3
0 1 1
1 0 1
      ⊤5
SYNTAX ERROR: The function requires a left argument
|      ⊤5
|      ∧
      ⊥5
SYNTAX ERROR: The function requires a left argument
|      ⊥5
|      ∧
      2 0 2⊥5.5 3 1
7
      10 10⊤123.5
2 3.5
      0 1⊤1.5J1.5
2J1 ¯0.5J0.5
      1J1⊥1 2 3
5J4
      0 2J1 3⊥1 2J1 3
15J6
      2 2⊥1J1 2 3J¯1
LENGTH ERROR
|      2 2⊥1J1 2 3J¯1
|         ∧
      1E308 10⊥1E308 1E308
DOMAIN ERROR
|      1E308 10⊥1E308 1E308
|              ∧
      ⎕FR←1287
      1000⊥1000 1000 1000 1000
1001001001000
      3 0 2⊤7.5
0 3 1.5
      ⎕FR←645
