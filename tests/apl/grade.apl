#! -q
      ⍋3 1 2
2 3 1
      ⍒1 2 1 2 3
5 2 4 1 3
      ⍋5
RANK ERROR
|      ⍋5
|      ∧
      ⍒4 0⍴0
1 2 3 4
      ⍋3 0⍴0
1 2 3
      ⍋⍬

      ⍋5 3 1 4 2
3 5 2 4 1
      ⍋⍋5 3 1 4 2
5 3 1 4 2
      ⍒3 1 2
1 3 2
      ⍋2 1 2 1
2 4 1 3
      ⍒2 1 2 1
1 3 2 4
      ⍋0 1 1 0 1
1 4 2 3 5
      ⍒0 1 1 0 1
2 3 5 1 4
      ⍋3 3⍴1 0 0 0 1 1 0 0 1
3 2 1
      ⍋⎕NULL 1 'a'
1 2 3
      ⍋5 (0⍴5) 'a'
2 1 3
      ⍋(1 2 3)(1 2)(1 3)
2 1 3
      ⍋'abc' 'ab' (2 3⍴'abcdef')
2 1 3
      ⍋(1 2) ⍬
2 1
      ⍋3J1 3J¯1 2J5
3 2 1
      'cab'⍋3 3⍴'abcbcacab'
3 1 2
      'cab'⍒3 3⍴'abcbcacab'
2 1 3
      (2 3⍴'abcABC')⍋2 2⍴'AbaB'
2 1
      'ab'⍋'bxyab'
4 1 5 2 3
      'abc'⍋1 2 3
DOMAIN ERROR
|      'abc'⍋1 2 3
|           ∧
      'abc'⍋0⍴0

      (⊂'abc')⍋'abc'
DOMAIN ERROR
|      (⊂'abc')⍋'abc'
|              ∧
      'abc'⍋'c'
RANK ERROR
|      'abc'⍋'c'
|           ∧
      ⎕FR←1287
      ⍋1.0 1.00 0.5
3 1 2
      ⎕FR←645
      ⎕IO←0
      ⍋3 1 2
1 2 0
      ⍒1 2 1 2 3
4 1 3 0 2
      ⍒4 0⍴0
0 1 2 3
      ⍋0 1 1 0 1
0 3 1 2 4
      ⍒0 1 1 0 1
1 2 4 0 3
      ⍋3 3⍴1 0 0 0 1 1 0 0 1
2 1 0
      ⍋⍋4 0 3 1 2
4 0 3 1 2
      ⎕IO←1
      (⍋⌽⍳30000)≡⌽⍳30000
1
      (⍒⍳30000)≡⌽⍳30000
1
      (⍋30000⍴2 1)≡⍋30000⍴1E9 ¯5
1
      (⍒30000⍴2 1)≡⍒30000⍴0.5 ¯0.5
1
      (⍋30000⍴2 1 3)≡⍋30000⍴1E15 ¯1E15 3E15
1
      ⍋1 2 ⎕THIS
DOMAIN ERROR
|      ⍋1 2 ⎕THIS
|      ∧
      ⍒⎕THIS 'a'
DOMAIN ERROR
|      ⍒⎕THIS'a'
|      ∧
      ⍝ int32 vectors of a wide range by buckets: ordered, and equal items
      ⍝ (every fifth is 7) in the order they stand, up and down
      S←(?40000⍴2000000000)-1000000000
      S[5×⍳1000]←7
      G←⍋S
      ∧/2≤/S[G]
1
      ∧/(2</S[G])∨2</G
1
      D←⍒S
      ∧/2≥/S[D]
1
      ∧/(2>/S[D])∨2</D
1
      (S[G])≡{⍵[⍋⍵]}S
1
      (S[D])≡{⍵[⍒⍵]}S
1
      ⎕IO←0
      (⍋S)≡G-1
1
      ⎕IO←1
      ⍝ int16 vectors spanning ⎕IO…⎕IO+n-1: a permutation takes the inverse
      ⍝ shortcut, a repeat falls back to counting; either way each result is
      ⍝ used again, which finds any work vector the grade left held
      P←(⌽⍳150),150+⍳150
      (⍋⍳200)(⍋P)(⍋1 1,2↓⍳200)≡(⍳200)P(⍳200)
1
      ⍴¨({⍵ 1}¨⍋⍳200)({⍵ 1}¨⍋P)({⍵ 1}¨⍋1 1,2↓⍳200)
 200  300  200 
      ⎕IO←0
      (⍋⍳200)(⍋1 1,2↓⍳200)≡(⍳200)(⍳200)
1
      ⍴{⍵ 1}¨⍋⍳200
200
      ⎕IO←1
