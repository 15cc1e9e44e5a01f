#! -q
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
