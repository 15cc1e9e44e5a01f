#! -q
      2 4 4 6⍸5 4 1 9
3 3 0 4
      10 20 30⍸5 10 15 30 35
0 1 1 3 3
      (⍳300)⍸0 150 5000
0 150 300
      ¯5 0 5⍸¯10 ¯5 ¯1 0 4 5 100
0 1 1 2 2 3 3
      10 20 30⍸2 3⍴5 10 15 30 35 40
0 1 1
3 3 3
      (⍳5)⍸⍬

      1 3 2⍸0
DOMAIN ERROR
|      1 3 2⍸0
|           ∧
      3 1 2⍸2
DOMAIN ERROR
|      3 1 2⍸2
|           ∧
      5⍸2
RANK ERROR
|      5⍸2
|       ∧
      'cab'⍸'a'
DOMAIN ERROR
|      'cab'⍸'a'
|           ∧
      'ace'⍸'abcdef'
1 1 2 2 3 3
      1.5 2.5⍸2
1
      ⍝ A boolean right argument runs an APL-coded definition under ⎕CT←0
      2 4⍸1
0
      ⎕CT
1E¯14
      ⎕IO←0
      2 4 4 6⍸5 4 1 9
2 2 ¯1 3
      (⍳128)⍸127 200
127 127
      ⎕IO←1
      ⍝ The counting step of the coded paths: ⍺ and the grade of ⍺⍪⍵
      10 20 30(5200⌶)4 1 2 5 3
0 2
      10 20 30(5200⌶)1 2 3

      10 20 30(5200⌶)1 0 1
DOMAIN ERROR
|      10 20 30(5200⌶)1 0 1
|              ∧
      10 20 30(5200⌶)4 1 2 5 5
DOMAIN ERROR
|      10 20 30(5200⌶)4 1 2 5 5
|              ∧
      10 20 30(5200⌶)4 1 2 6 3
DOMAIN ERROR
|      10 20 30(5200⌶)4 1 2 6 3
|              ∧
      10 20 30(5200⌶)0 1 2 5 3
DOMAIN ERROR
|      10 20 30(5200⌶)0 1 2 5 3
|              ∧
      10 20 30(5200⌶)1 2
DOMAIN ERROR
|      10 20 30(5200⌶)1 2
|              ∧
      10 20 30(5200⌶)4 1 2.5 5 3
DOMAIN ERROR
|      10 20 30(5200⌶)4 1 2.5 5 3
|              ∧
      10 20 30(5200⌶)2 3⍴⍳6
DOMAIN ERROR
|      10 20 30(5200⌶)2 3⍴⍳6
|              ∧
      5200⌶1 2 3
SYNTAX ERROR: The function requires a left argument
|      5200⌶1 2 3
|          ∧
      ⎕IO←0
      10 20 30(5200⌶)3 0 1 4 2
¯1 1
      ⎕IO←1
      ⍝ Coded paths: empty and one-item ⍺, characters, matrices, booleans, nested and long ⍺
      ⍬⍸1 2 3
0 0 0
      (,5)⍸2 7
0 1
      (,5)⍸5
1
      (,2.5)⍸2 2.5 3
0 1 1
      (0⍴⊂'')⍸'ab' 'c'
0 0
      (2 3⍴1 2 3 4 5 6)⍸2 3⍴1 2 3 4 5 7
1 2
      (2 3⍴1 2 3 4 5 6)⍸1 2 4
1
      (3 2⍴1 1 2 2 3 3)⍸⍉2 3⍴1 2 3 1 3 4
1 2 3
      (2 3⍴1 2 3 4 5 6)⍸1 2
LENGTH ERROR
|      (2 3⍴1 2 3 4 5 6)⍸1 2
|                       ∧
      (2 3⍴4 5 6 1 2 3)⍸1 2 3
DOMAIN ERROR
|      (2 3⍴4 5 6 1 2 3)⍸1 2 3
|                       ∧
      0 1⍸1 0 1
2 1 2
      0 0 1⍸0 1
2 3
      'ab' 'cd' 'ef'⍸'a' 'cd' 'cz' 'zz'
0 2 2 3
      'cd' 'ab'⍸⊂'cd'
DOMAIN ERROR
|      'cd' 'ab'⍸⊂'cd'
|               ∧
      1J1 2J0⍸2
2
      R←(⍳40000)⍸1 40000 100000
      R
1 40000 40000
      ((20000⍴1),20000⍴2)⍸0 1 2 3
0 20000 40000 40000
      ⎕IO←0
      ⍬⍸1 2 3
¯1 ¯1 ¯1
      'ace'⍸'abcdef'
0 0 1 1 2 2
      (2 3⍴1 2 3 4 5 6)⍸2 3⍴1 2 3 4 5 7
0 1
      ⎕IO←1
      ⍝ ⍸ of a boolean: the positions of its ones
      ⍸1
  
      ⍴⍸1
1
      ≡⍸1
2
      ⍸1 0 1 1
1 3 4
      ⍸2 2⍴1 0 0 1
 1 1  2 2 
