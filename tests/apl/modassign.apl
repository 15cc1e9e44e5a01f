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
      ⍝ One element modified where it lies: a failing f, a wider result, a shared or nested target
      A←1 2 3
      A[1]÷←0
DOMAIN ERROR: Divide by zero
|      A[1]÷←0
|          ∧
      A
1 2 3
      A[2]+←2147483647
      A
1 2147483649 3
      A←1 2 3 ⋄ A[2]+←0.5 ⋄ A
1 2.5 3
      M←3 4⍴⍳12 ⋄ M[3;4]×←2 ⋄ M[3;]
9 10 11 24
      M[0;1]+←1
INDEX ERROR
|      M[0;1]+←1
|       ∧
      B←M ⋄ M[1;2]-←10 ⋄ M[1;] ⋄ B[1;]
1 ¯8 3 4
1 2 3 4
      ⍝ one item selected: f takes that item and B whole, and its result is the new item
      A←1 2 3 ⋄ A[1]+←1 2 ⋄ A
 2 3  2 3
      A←1 2 3 ⋄ A[1],←9 ⋄ A
 1 9  2 3
      A←1 2 3 ⋄ A[1]+←,5 ⋄ ≡A ⋄ ⍴⊃A
¯2
1
      vv←(1 2)(3 4)(5 6) ⋄ vv[2],←5 ⋄ vv
 1 2  3 4 5  5 6 
      vv←(1 2)(3 4)(5 6) ⋄ vv[2],←5 6 ⋄ vv
 1 2  3 4 5 6  5 6 
      vv←(1 2)(3 4)(5 6) ⋄ vv[2]+←10 20 ⋄ vv
 1 2  13 24  5 6 
      vv←(1 2)(3 4)(5 6) ⋄ vv[2]{⍺,⊂⍵}←'ab' ⋄ vv
 1 2  3 4  ab   5 6 
      MM←2 2⍴(1 2)(3 4)(5 6)(7 8) ⋄ MM[2;1]⍪←0 ⋄ MM
 1 2    3 4 
 5 6 0  7 8 
      ⍝ the value is B, and a copy that shares the array keeps the old item
      vv←(1 2)(3 4) ⋄ ww←vv ⋄ zz←vv[1],←7 8 ⋄ zz ⋄ vv ⋄ ww
7 8
 1 2 7 8  3 4 
 1 2  3 4 
      ⍝ a position beyond the array, an error in f, and one position that is not a scalar
      vv←(1 2)(3 4) ⋄ vv[3],←5
INDEX ERROR
|      vv←(1 2)(3 4) ⋄ vv[3],←5
|                        ∧
      vv[1]+←1 2 3
LENGTH ERROR: Mismatched left and right argument shapes
|      vv[1]+←1 2 3
|           ∧
      vv
 1 2  3 4 
      vv[,1],←5
LENGTH ERROR
|      vv[,1],←5
|            ∧
      N←(1 2)(3 4) ⋄ N[1]+←10 ⋄ N
 11 12  3 4 
      C←'abc'
      C[1]+←1
DOMAIN ERROR
|      C[1]+←1
|          ∧
      C
abc
      A←0 1 0 ⋄ A[1]∨←1 ⋄ A[2]+←1 ⋄ A
1 2 0
      A[4]+←1
INDEX ERROR
|      A[4]+←1
|       ∧
      A[1.5]+←1
DOMAIN ERROR
|      A[1.5]+←1
|       ∧
      ⎕FX 'r←f n;V;i' 'V←n⍴0' ':For i :In ⍳n' 'V[1+2|i]+←i' ':EndFor' 'r←V'
f
      f 10
30 25 0 0 0 0 0 0 0 0
      {A←⍵ ⋄ A[2]+←10 ⋄ A}1 2 3
1 12 3
      s←5 ⋄ t←s ⋄ s+←1 ⋄ s t
6 5
      r←s×←2 ⋄ r s
2 12
      s≥←13 ⋄ s
0
      s←1 2 3 ⋄ s+←1 2
LENGTH ERROR: Mismatched left and right argument shapes
|      s←1 2 3 ⋄ s+←1 2
|                 ∧
      s
1 2 3
      ⍝ The record of a primitive's f← is shared by every statement that uses it
      A←1 2 3 ⋄ B←4 5 6 ⋄ A+←1 ⋄ B+←A ⋄ A+←B ⋄ A B
 8 11 14  6 8 10 
      x←(×←) ⋄ A×←2 ⋄ A
16 22 28
      A-⍨←1 ⋄ A[2]×←10 ⋄ A×←¯1 ⋄ A
15 210 27
      ⎕FX 'r←acc n;i;s;t' 's←t←0' ':For i :In ⍳n' 's+←i' 't×←1' 't+←s' ':EndFor' 'r←s t'
acc
      acc 4 ⋄ acc 3
10 20
6 10
      ⍝ Modified stores through index arrays: the selected elements gathered,
      ⍝ f applied once, the results written where they lie; repeated positions,
      ⍝ wider results and errors as the general store has them.
      M←3 4⍴⍳12 ⋄ M[1 3;2 4]+←100 ⋄ M
1 102  3 104
5   6  7   8
9 110 11 112
      M←3 4⍴⍳12 ⋄ M[2 1;]×←10 ⋄ M
10 20 30 40
50 60 70 80
 9 10 11 12
      M←3 4⍴⍳12 ⋄ M[1 1;2]+←1 ⋄ M
1  4  3  4
5  6  7  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ M[1 2;2]+←0.5 ⋄ M
1  2.5  3  4
5  6.5  7  8
9 10   11 12
      M←3 4⍴⍳12 ⋄ M[1 2;2 3]+←2 2⍴10 20 30 40 ⋄ M
1 12 23  4
5 36 47  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ M[1 2;2 3]+←1 2
LENGTH ERROR
|      M←3 4⍴⍳12 ⋄ M[1 2;2 3]+←1 2
|                            ∧
      M
1  2  3  4
5  6  7  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ M[1;1 2]÷←0
DOMAIN ERROR: Divide by zero
|      M←3 4⍴⍳12 ⋄ M[1;1 2]÷←0
|                          ∧
      M
1  2  3  4
5  6  7  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ M[1;5 2]+←1
INDEX ERROR
|      M←3 4⍴⍳12 ⋄ M[1;5 2]+←1
|                   ∧
      M
1  2  3  4
5  6  7  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ X←M ⋄ M[1 2;1]+←1 ⋄ M ⋄ X
2  2  3  4
6  6  7  8
9 10 11 12
1  2  3  4
5  6  7  8
9 10 11 12
      A←⍳5 ⋄ A[2 4]+←10 ⋄ A
1 12 3 14 5
      A←⍳5 ⋄ A[5 1]-←1 ⋄ A
0 2 3 4 4
      A←⍳5 ⋄ A[⍬]+←1 ⋄ A
1 2 3 4 5
      A←⍳5 ⋄ A[3 1 3]+←1 ⋄ A
2 2 5 4 5
      B←5⍴0 ⋄ B[1 3]∨←1 ⋄ B ⋄ ⎕DR B
1 0 1 0 0
11
      T←2 3 4⍴⍳24 ⋄ T[2;1 3;2 4]+←1000 ⋄ T[2;;]
13 1014 15 1016
17   18 19   20
21 1022 23 1024
      C←'abcd' ⋄ C[1 2]+←1
DOMAIN ERROR
|      C←'abcd' ⋄ C[1 2]+←1
|                       ∧
      C
abcd
      A←2147483647 1 2 ⋄ A[1 2]+←1 ⋄ A
2147483648 2 2
      M←2 3⍴1 ⋄ M[;2 3]⌈←5 7 ⋄ M
LENGTH ERROR
|      M←2 3⍴1 ⋄ M[;2 3]⌈←5 7 ⋄ M
|                       ∧
      M←2 3⍴1 ⋄ M[;2 3]⌈←2 2⍴5 7 ⋄ M
1 5 7
1 5 7
      ⎕IO←0 ⋄ M←3 4⍴⍳12 ⋄ M[0 2;1]+←100 ⋄ M ⋄ ⎕IO←1
0 101  2  3
4   5  6  7
8 109 10 11
      f←{A←⍵ ⋄ A[1 2;2]×←3 ⋄ A} ⋄ f 2 3⍴⍳6
1  6 3
4 15 6
      M←3 3⍴0 ⋄ M[1 2 3;1 2 3]+←3 3⍴⍳9 ⋄ M
1 2 3
4 5 6
7 8 9
      M←3 3⍴0 ⋄ R←M[1 2;1]+←5 ⋄ R ⋄ M
5
5 0 0
5 0 0
0 0 0
      ⍝ A position selected more than once takes f once for each time, each as the plain
      ⍝ store of that one position (its item enclosed, B's element enclosed) on what the
      ⍝ previous one left: so for the items of a nested array, through any selection.
      ⎕FX 'r←w Same e;W;V' 'W←w ⋄ ⍎⊃e ⋄ V←W ⋄ W←w ⋄ ⍎⊃⌽e ⋄ r←V≡W'
Same
      ⎕FX 'z←a Rev b' 'z←⊂⌽⊃a'
Rev
      N←(1 2)(3 4)(5 6)(7 8) ⋄ M←2 2⍴N
      W←N ⋄ W[4 4]×←2 ⋄ W
 1 2  3 4  5 6  28 32 
      W←N ⋄ W[4 4]←W[4 4]×2 ⋄ W
 1 2  3 4  5 6  14 16 
      (⊂N) Same¨ ('W[4 4]×←2' 'W[4]←W[4]×2 ⋄ W[4]←W[4]×2')('W[4 1 4]+←10 20 30' 'W[4]←W[4]+10 ⋄ W[1]←W[1]+20 ⋄ W[4]←W[4]+30')('W[1 3 1]+←⊂10 100' 'W[1]←W[1]+⊂20 200 ⋄ W[3]←W[3]+⊂10 100')
1 1 1
      (⊂N) Same¨ ('W[2 2]-←⊂1 2' 'W[2]←W[2]-⊂1 2 ⋄ W[2]←W[2]-⊂1 2')('W[2 2]-←(1 2)(10 20)' 'W[2]←W[2]-⊂1 2 ⋄ W[2]←W[2]-⊂10 20')('W[4 1 4]{⍺+⍵}←10 20 30' 'W[4]←W[4]+40 ⋄ W[1]←W[1]+20')
1 1 1
      (⊂N) Same¨ ('W[4 4]{⊂⌽⊃⍺}←0' 'W[4]←⊂⌽⊃W[4] ⋄ W[4]←⊂⌽⊃W[4]')('W[3 3 3]Rev←0' 'W[3]←⊂⌽⊃W[3]')('W[2 2]{⊂(⊃⍺),⍵}←9 10' 'W[2]←⊂3 4 9 10')
1 1 1
      (⊂M) Same¨ ('W[2 2;2]×←2' 'W[2;2]←W[2;2]×4')('W[1 2 1;1 1]+←1' 'W[1;1]←W[1;1]+4 ⋄ W[2;1]←W[2;1]+2')('((2 2)1⌷W)×←2' 'W[2;1]←W[2;1]×4')
1 1 1
      (⊂N) Same¨ ('((⊂4 4)⌷W)×←2' 'W[4]←W[4]×4')('(W[4 4])×←2' 'W[4]←W[4]×4')('(6⍴W)+←100' 'W←W+200 ⋄ W[3 4]←W[3 4]-100')('(2⊃¨W[4 4])×←10' '(2⊃4⊃W)←100×2⊃4⊃W')
1 1 1 1
      (⊂N) Same¨ ('(1 1⌷2 2⍴W)×←2' 'W[1]←W[1]×2')('(⊃W[1 1])×←2' 'W[1]←W[1]×2')('(⌽W[1 1])+←1' 'W[1]←W[1]+2')
1 1 1
      W←N ⋄ (6⍴W)+←100 ⋄ W
 201 202  203 204  105 106  107 108 
      W←N ⋄ W[4 1 4]{⍺+⍵}←10 20 30 ⋄ W
 21 22  3 4  5 6  47 48 
      W←'a' 'bc' ⋄ W[2 2]{⊂(⊃⍺),⊃⍵}←'x' 'yz' ⋄ W
a bcxyz 
      ⍝ f whose result is not one item: the plain store's LENGTH ERROR
      W←N ⋄ W[4 4],←⊂9
LENGTH ERROR
|      W←N ⋄ W[4 4],←⊂9
|                  ∧
      W←N ⋄ W[4 4]←W[4 4],⊂9
LENGTH ERROR
|      W←N ⋄ W[4 4]←W[4 4],⊂9
|                  ∧
      W[4 4]{⍺,⍵}←9
LENGTH ERROR
|      W[4 4]{⍺,⍵}←9
|            ∧
      W≡N
1
      ⍝ A strand of names: each takes its item of B, or B whole
      A←1 ⋄ B←2 ⋄ (A B)+←10 20 ⋄ A B
11 22
      (A B)+←1 ⋄ A B
12 23
      (A B)×←2 2⍴1
RANK ERROR
|      (A B)×←2 2⍴1
|           ∧
      (A B)-←1 2 3
LENGTH ERROR
|      (A B)-←1 2 3
|           ∧
      A B
12 23
      ⍝ a function value modifies the target as a primitive does
      v←1 ⋄ w←2
      v{⍺-⍵}←1
      (v w){⍺-⍵}←1
      v w
¯1 1
      ⍝ a namespace is a value too: only a function cannot be the value
      nn←⎕NS '' ⋄ nn.v←5
      nx←⍬
      nx,←nn
      ⍴nx
1
      nx[1].v
5
      nx,←nn nn
      (⍴nx),nx[3].v
3 5
      ny←1 2
      ny+←nn
DOMAIN ERROR
|      ny+←nn
|        ∧
      nf←+
      ny,←nf
SYNTAX ERROR: Can't change nameclass on assignment
|      ny,←nf
|        ∧
      ny
1 2
