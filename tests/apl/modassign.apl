#! -q
      A←1 2 3
      A+←1
      A
2 3 4
      A○←'a'
DOMAIN ERROR
|      A○←'a'
|       ∧
      A
2 3 4
      A+←Q
VALUE ERROR: Undefined name: Q
|      A+←Q
|         ∧
      B+←1
VALUE ERROR: Undefined name: B
|      B+←1
|       ∧
      +←1
SYNTAX ERROR: Invalid modified assignment, or an attempt was made to change nameclass on assignment
|      +←1
|      ∧
      A[2 2 2]+←1
      A
2 6 4
      A←1 2 3
      X←A
      A[1]+←1
      A
2 2 3
      X
1 2 3
      A[⍬]+←1
      A
2 2 3
      A[2 1]+←10 20
      A
22 12 3
      R←A+←5
      R
5
      A
27 17 8
      A←⍳3
      A,←4
      A
1 2 3 4
      X←A
      A,←5
      A
1 2 3 4 5
      X
1 2 3 4
      A,←⍬
      A
1 2 3 4 5
      A,←'x'
      A
1 2 3 4 5 x
      A←1 2 3
      A[1]+←0.5
      A
1.5 2 3
      A←2147483647 1
      A[1]+←1
      A
2147483648 1
      M←2 3⍴⍳6
      M[1;]+←10
      M
11 12 13
 4  5  6
      M⍪←7 8 9
      M
11 12 13
 4  5  6
 7  8  9
      M⍪←0
      M
11 12 13
 4  5  6
 7  8  9
 0  0  0
      M⍪←1 2
LENGTH ERROR
|      M⍪←1 2
|       ∧
      (1↑A)+←100
      A
2147483748 1
      N←(1 2)(3 4)
      (2⊃N)+←1
      N
 1 2  4 5 
      (1 2⊃N)×←5
      N
 1 10  4 5 
      S←'ab'
      S,←'cd'
      S
abcd
      A←1 2 3
      A[1 1]+←1
      A
3 2 3
      A[1 5]+←1
INDEX ERROR
|      A[1 5]+←1
|       ∧
      A
3 2 3
      A[1 2]+←1 2 3
LENGTH ERROR
|      A[1 2]+←1 2 3
|            ∧
      A←1E308 1
      A[1]+←1E308
DOMAIN ERROR
|      A[1]+←1E308
|          ∧
      A
1E308 1
      A+←1E308
DOMAIN ERROR
|      A+←1E308
|       ∧
      A
1E308 1
      B←1 0 1
      B,←1 1 0 1 1 1 1
      B
1 0 1 1 1 0 1 1 1 1
      B,←0
      B
1 0 1 1 1 0 1 1 1 1 0
      I←1 2
      I,←300
      I
1 2 300
      I,←1.5
      I
1 2 300 1.5
      W←⍬
      W,←1
      W
1
