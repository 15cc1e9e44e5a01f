#! -q
      M←3 4⍴⍳12
      3↑1 2 3 4 5
1 2 3
      ¯2↑1 2 3 4 5
4 5
      7↑1 2 3
1 2 3 0 0 0 0
      ¯5↑'ab'
   ab
      2↓⍳5
3 4 5
      ¯2↓⍳5
1 2 3
      9↓⍳5

      2 3↑5
5 0 0
0 0 0
      2 ¯3↑M
2 3 4
6 7 8
      ¯2 2↓M
3 4
      1 0↑M

      5 6↑M
1  2  3  4 0 0
5  6  7  8 0 0
9 10 11 12 0 0
0  0  0  0 0 0
0  0  0  0 0 0
      ¯4 ¯5↑M
0 0  0  0  0
0 1  2  3  4
0 5  6  7  8
0 9 10 11 12
      2↑⊂'ab'
 ab     
      5↑(1 2)3
 1 2  3  0 0  0 0  0 0 
      (⍳16)↑5
LIMIT ERROR: Rank of resultant array would exceed maximum permitted
|      (⍳16)↑5
|           ∧
      'a'↑1 2
DOMAIN ERROR
|      'a'↑1 2
|         ∧
      1.5↑1 2
DOMAIN ERROR
|      1.5↑1 2
|         ∧
      (2 2⍴1)↑1 2
RANK ERROR
|      (2 2⍴1)↑1 2
|             ∧
      1 1↑1 2
RANK ERROR
|      1 1↑1 2
|         ∧
      4↑1 0 1
1 0 1 0
      ¯10↑1 0 1
0 0 0 0 0 0 0 1 0 1
      2 5↑2 3⍴⍳6
1 2 3 0 0
4 5 6 0 0
      2 ¯5↑2 3⍴⍳6
0 0 1 2 3
0 0 4 5 6
      0 1↓2 3⍴⍳6
2 3
5 6
      3 2↑3 4⍴'abcdefghijkl'
ab
ef
ij
      3 ¯6↑3 4⍴'abcdefghijkl'
  abcd
  efgh
  ijkl
      2↑[2]M
1  2
5  6
9 10
      ¯1↓[1]M
1 2 3 4
5 6 7 8
      ¯5↑[2]M
0 1  2  3  4
0 5  6  7  8
0 9 10 11 12
      1 ¯2↑[2 1]M
5
9
      2 2↑[1 1]M
INDEX ERROR: Repeated axis
|      2 2↑[1 1]M
|         ∧
      2 3↑[1]M
LENGTH ERROR
|      2 3↑[1]M
|         ∧
      2↑[3]M
RANK ERROR
|      2↑[3]M
|       ∧
      2 3↑[1 2]5
RANK ERROR
|      2 3↑[1 2]5
|         ∧
