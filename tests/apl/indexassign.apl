#! -q
      A←1 2 3
      A[2]←0.5
      A
1 0.5 3
      A←1 2 3
      B←A
      A[1]←9
      A
9 2 3
      B
1 2 3
      A[1 1]←5 6
      A
6 2 3
      A[1 4]←7 8
INDEX ERROR
|      A[1 4]←7 8
|       ∧
      A
6 2 3
      A[0]←1
INDEX ERROR
|      A[0]←1
|       ∧
      A[1.5]←1
DOMAIN ERROR
|      A[1.5]←1
|       ∧
      A[1 2]←1 2 3
LENGTH ERROR
|      A[1 2]←1 2 3
|            ∧
      A
6 2 3
      A[⍬]←7
      A
6 2 3
      A[1]←'x'
      A
x 2 3
      A[2]←⊂1 2
      A
x 1 2  3
      A[3]←⊂⍬
      A
x 1 2   
      R←A[1]←3
      R
3
      Z[1]←3
VALUE ERROR: Undefined name: Z
|      Z[1]←3
|       ∧
      M←3 4⍴⍳12
      M[2;3]←100
      M
1  2   3  4
5  6 100  8
9 10  11 12
      M[;1]←0
      M
0  2   3  4
0  6 100  8
0 10  11 12
      M[1 2;2 3]←2 2⍴¯1 ¯2 ¯3 ¯4
      M
0 ¯1 ¯2  4
0 ¯3 ¯4  8
0 10 11 12
      M[1;]←1 2
LENGTH ERROR
|      M[1;]←1 2
|           ∧
      M[1;]←1 4⍴9
      M
9  9  9  9
0 ¯3 ¯4  8
0 10 11 12
      M[1 2;1]←1 2⍴7 8
      M
7  9  9  9
8 ¯3 ¯4  8
0 10 11 12
      M[1 2;1]←3 2⍴7 8
LENGTH ERROR
|      M[1 2;1]←3 2⍴7 8
|              ∧
      M[4;1]←0
INDEX ERROR
|      M[4;1]←0
|       ∧
      M[1;1;1]←0
RANK ERROR
|      M[1;1;1]←0
|       ∧
      M
7  9  9  9
8 ¯3 ¯4  8
0 10 11 12
      M[(1 1)(3 4)]←50 60
      M
50  9  9  9
 8 ¯3 ¯4  8
 0 10 11 60
      C←1 0 1 0 1 0 1 0 1
      C[2 4 6]←1
      C
1 1 1 1 1 1 1 0 1
      C[1]←2
      C
2 1 1 1 1 1 1 0 1
      T←'abc'
      T[2]←'X'
      T
aXc
      T[1]←1
      T
1 Xc
      n←(1 2)(3 4 5)
      n[2]←⊂'abc'
      n
 1 2  abc 
      m←n
      n[1]←5
      n
5  abc 
      m
 1 2  abc 
      ⎕IO←0
      V←10 20 30
      V[0]←1
      V
1 20 30
      ⎕IO←1
      A←100000 2 3 ⋄ A[2]←5 ⋄ A
100000 5 3
      A[3]←¯7 ⋄ A
100000 5 ¯7
      F←1.5 2.5 ⋄ F[1]←1 ⋄ F
1 2.5
      F[2]←0 ⋄ F
1 0
      Z←1J1 2 ⋄ Z[2]←3 ⋄ Z
1J1 3
      W←'⍺bc' ⋄ W[2]←'x' ⋄ W
⍺xc
      W[3]←'⍵' ⋄ W
⍺x⍵
      B←1 0 1 ⋄ B[2]←1 ⋄ B
1 1 1
      B[1]←5 ⋄ B
5 1 1
      M←2 3⍴100000 ⋄ M[2;3]←1 ⋄ M
100000 100000 100000
100000 100000      1
      M[2;1.00000000000001]←2 ⋄ M[2;]
2 100000 1
      M[3;1]←0
INDEX ERROR
|      M[3;1]←0
|       ∧
      M[2;1.1]←0
DOMAIN ERROR
|      M[2;1.1]←0
|       ∧
      M[1;'a']←0
DOMAIN ERROR
|      M[1;'a']←0
|       ∧
      M[1;1]
100000
      ⍝ A store written in place touches only an array that nothing else holds:
      ⍝ another name, an item of a nested array, a constant of a function line
      A←1000 2000 3000 ⋄ N←A 0 ⋄ A[1]←7 ⋄ A
7 2000 3000
      ⊃N
1000 2000 3000
      ⎕FX 'r←first' 'A←1000 2000 3000' 'r←A[1]' 'A[1]←5'
first
      first first
1000 1000
      ⎕FX 'r←labelled' 'A←⍳3' 'L:A[2]←20' 'r←A'
labelled
      labelled
1 20 3
      ⍝ The value goes on when something takes it: to the left, from ⍎, from a dfn
      X←⍎'A[1]←8' ⋄ X A
8  8 20 3 
      Y←{A[3]←⍵}30 ⋄ Y A
30  8 20 30 
      ⍝ Several scalar indices, and a value taken by the name to the left, are stored in place too
      M←3 4⍴100000 ⋄ B←M ⋄ M[2;3]←7 ⋄ M[2;] ⋄ B[2;3]
100000 100000 7 100000
100000
      r←s←M[3;4]←1.5 ⋄ r s M[3;4]
1.5 1.5 1.5
      T←2 2 2⍴⍳8 ⋄ T[2;1;2]←0 ⋄ ,T
1 2 3 4 5 0 7 8
      M[2;5]←0
INDEX ERROR
|      M[2;5]←0
|       ∧
      M[2;3;1]←0
RANK ERROR
|      M[2;3;1]←0
|       ∧
      M[2]←0
RANK ERROR
|      M[2]←0
|       ∧
      q←M[0;1]←9
INDEX ERROR
|      q←M[0;1]←9
|         ∧
      q
VALUE ERROR: Undefined name: q
|      q
|      ∧
      M[3;]
100000 100000 100000 1.5
      r←M[1;1]←'a'
      r M[1;1]
aa
      A←1 2 3 ⋄ B←4 5 6
      A[1]←B[2]←9 ⋄ A B
 9 2 3  4 9 6 
      ⎕←A[3]←7
7
      x←-A[2]←8 ⋄ x A
¯8  9 8 7 
      (p q)←A[1]←0 ⋄ p q A
0 0  0 8 7 
      A[1]←B[9]←1
INDEX ERROR
|      A[1]←B[9]←1
|            ∧
      A B
 0 8 7  4 9 6 
      S←'abc' ⋄ r←S[2]←'z' ⋄ r S
z azc 
      ⍝ An integer index array into a vector is stored in place: every index checked first
      A←10 20 30 40 50 ⋄ B←A ⋄ A[2 4]←0 ⋄ A B
 10 0 30 0 50  10 20 30 40 50 
      A[2 2 5]←7 8 9 ⋄ A
10 8 30 0 9
      A[2 2⍴1 2 3 4]←2 2⍴¯1 ¯2 ¯3 ¯4 ⋄ A
¯1 ¯2 ¯3 ¯4 9
      A[1 6]←5 6
INDEX ERROR
|      A[1 6]←5 6
|       ∧
      A[1 2]←5 6 7
LENGTH ERROR
|      A[1 2]←5 6 7
|            ∧
      A[,3]←,1000000 ⋄ A[⍬]←⍬ ⋄ A ⋄ ⎕DR A
¯1 ¯2 1000000 ¯4 9
323
      A[4 5]←1.5 ⋄ A ⋄ ⎕DR A
¯1 ¯2 1000000 1.5 1.5
645
      F←0.5 1.5 2.5 ⋄ F[3 1]←1 0 ⋄ F ⋄ ⎕DR F
0 1.5 1
645
      I←1 2 3 ⋄ I[1 3]←1 0 ⋄ I ⋄ I[2 3]←1 2 ⋄ I
1 2 0
1 1 2
      Q←1 0 1 0 1 ⋄ Q[2 3 4]←1 0 1 ⋄ Q ⋄ ⎕DR Q ⋄ Q[1 5]←0 ⋄ Q ⋄ Q[1]←2 ⋄ Q
1 1 0 1 1
11
0 1 0 1 0
2 1 0 1 0
      Z←0J1 2 3 ⋄ Z[2 3]←4 5 ⋄ Z
0J1 4 5
      ⎕FR←1287 ⋄ D←÷3 7 9 ⋄ D[1 3]←5 6 ⋄ D ⋄ ⎕DR D ⋄ ⎕FR←645
5 0.1428571429 6
1287
      C←'abcde' ⋄ C[1 3]←'XY' ⋄ C[5 4]←'⍺' ⋄ C
XbY⍺⍺
      I←1 2 3 ⋄ I[I]←3 2 1 ⋄ I
3 2 1
      ⎕IO←0 ⋄ A←⍳4 ⋄ A[0 3]←9 ⋄ A[4 0]←1
INDEX ERROR
|      ⎕IO←0 ⋄ A←⍳4 ⋄ A[0 3]←9 ⋄ A[4 0]←1
|                                 ∧
      A ⋄ ⎕IO←1
9 1 2 9
      ⍝ Inside dfns: locals, globals, guards, and the last statement's value
      A←⍳5 ⋄ {A[1 2]←⍵ ⋄ A[5]←0 ⋄ 1}7 ⋄ A
1
7 7 3 4 0
      {L←⍳4 ⋄ L[2]←⍵ ⋄ L[3 4]←⍵ ⋄ L}9
1 9 9 9
      {⍵:A[1]←⍵ ⋄ A[2]←0}1 ⋄ A
1 7 3 4 0
      {⍵:A[1]←⍵ ⋄ A[2]←0}0 ⋄ A
1 0 3 4 0
      r←{A[3 4]←⍵}5 6 ⋄ r A
 5 6  1 0 5 6 0 
      {A[9]←⍵}1
INDEX ERROR
|      {A[9]←⍵}1
|        ∧
      A
1 0 5 6 0
      ⍝ Index arrays into a matrix or higher rank, written in place
      M←3 4⍴⍳12 ⋄ M[1 3;2 4]←2 2⍴100 200 300 400 ⋄ M
1 100  3 200
5   6  7   8
9 300 11 400
      M←3 4⍴⍳12 ⋄ M[;2]←0 ⋄ M[2;]←10 20 30 40 ⋄ M
 1  0  3  4
10 20 30 40
 9  0 11 12
      M←3 4⍴⍳12 ⋄ M[1 1;1]←5 6 ⋄ M[2 2⍴1 2 3 1;4]←2 2⍴7 8 9 10 ⋄ M
6  2  3 10
5  6  7  8
9 10 11  9
      M←3 4⍴⍳12 ⋄ B←M ⋄ M[1;1 2]←0 ⋄ B≡3 4⍴⍳12
1
      M←3 4⍴⍳12 ⋄ M[1 2;1]←0.5 ⋄ M
0.5  2  3  4
0.5  6  7  8
9   10 11 12
      M←2 2⍴0 ⋄ M[1 2;1]←1 0 ⋄ M ⋄ ⎕DR M
1 0
0 0
11
      C←2 3⍴'abcdef' ⋄ C[1;2 3]←'XY' ⋄ C[2;3 1]←1 2 ⋄ C
a X Y
2 e 1
      M←3 4⍴⍳12 ⋄ r←M[1;1 2]←9 ⋄ r ⋄ M[1;]
9
9 9 3 4
      A←2 3 4⍴⍳24 ⋄ A[2;1 3;2 4]←0 ⋄ A[1;;1 2]←1 ⋄ A[1;;] ⋄ A[2;;]
1 1  3  4
1 1  7  8
1 1 11 12
13  0 15  0
17 18 19 20
21  0 23  0
      M←3 4⍴⍳12 ⋄ M[⍬;1]←⍬ ⋄ M[1 2;⍬]←0 ⋄ M≡3 4⍴⍳12
1
      ⍝ a failing store changes nothing
      M←3 4⍴⍳12 ⋄ M[1 2 4;1]←7
INDEX ERROR
|      M←3 4⍴⍳12 ⋄ M[1 2 4;1]←7
|                   ∧
      M[1 2;1]←1 2 3
LENGTH ERROR
|      M[1 2;1]←1 2 3
|              ∧
      M[1 2;1 2]←1 2
LENGTH ERROR
|      M[1 2;1 2]←1 2
|                ∧
      M[1.5 2;1]←0
DOMAIN ERROR
|      M[1.5 2;1]←0
|       ∧
      M≡3 4⍴⍳12
1
      ⎕IO←0 ⋄ M[0 2;0]←99 ⋄ M[3 0;0]←1
INDEX ERROR
|      ⎕IO←0 ⋄ M[0 2;0]←99 ⋄ M[3 0;0]←1
|                             ∧
      M ⋄ ⎕IO←1
99  2  3  4
 5  6  7  8
99 10 11 12
