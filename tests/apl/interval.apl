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
