#! -q
      M←3 4⍴⍳12
      V←10 20 30 40
      V[2]
20
      V[3 1]
30 10
      V[2 2⍴1 2 3 4]
10 20
30 40
      V[1.00000000000001]≡V[1]
1
      V[1.1]
DOMAIN ERROR
|      V[1.1]
|       ∧
      V['a']
DOMAIN ERROR
|      V['a']
|       ∧
      V[0]
INDEX ERROR
|      V[0]
|       ∧
      V[1+≢V]
INDEX ERROR
|      V[1+≢V]
|       ∧
      V[¯1]
INDEX ERROR
|      V[¯1]
|       ∧
      V[1 2 3000000000]
INDEX ERROR
|      V[1 2 3000000000]
|       ∧
      V[,5]
INDEX ERROR
|      V[,5]
|       ∧
      M[1;1]
1
      ⍴M[1;1]

      M[,1;1]
1
      ⍴M[,1;1]
1
      M[1]
RANK ERROR
|      M[1]
|       ∧
      s←5
      s[1]
RANK ERROR
|      s[1]
|       ∧
      M[1;2;3]
RANK ERROR
|      M[1;2;3]
|       ∧
      M[2;]
5 6 7 8
      M[;2]
2 6 10
      M[2 3;1 4]
5  8
9 12
      M[;]≡M
1
      M[⍳3;2 3]
 2  3
 6  7
10 11
      ⍴M[(8⍴1)⍴1;(8⍴1)⍴1]
LIMIT ERROR: Rank of resultant array would exceed maximum permitted
|      ⍴M[(8⍴1)⍴1;(8⍴1)⍴1]
|        ∧
      ⍴M[(7⍴1)⍴1;(8⍴1)⍴1]
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      n←(1 2)(3 4)
      ⍴n[⍬]
0
      n[⍬],⊂9
9
      ⊃n[⍬]
0 0
      n[2 1]
 3 4  1 2 
      ≡n[2]
2
      V[⍬]

      'abc'[3 1 2]
cab
      B←1 0 1 1 0 1 1 1 0
      B[3 4 5 9]
1 1 0 0
      T←2 3 4⍴⍳24
      T[2;;3]
15 19 23
      T[;2 3;]
 5  6  7  8
 9 10 11 12
|           
17 18 19 20
21 22 23 24
      T[1;2;3 4]
7 8
      M[(1 1)(2 2)]
1 6
      M[⊂2 3]
7
      V[⊂3]
30
      n[⊂2 1]
3
      (1 2)(3 4)[⊂2 1]
RANK ERROR
|      (1 2)(3 4)[⊂2 1]
|                ∧
      M[⊂1 2 3]
RANK ERROR
|      M[⊂1 2 3]
|       ∧
      V[1;]
RANK ERROR
|      V[1;]
|       ∧
      ⎕IO←0
      V[0 3]
10 40
      V[1 0 1]
20 10 20
      M[1 0;]
5 6 7 8
1 2 3 4
      V[4]
INDEX ERROR
|      V[4]
|       ∧
      ⎕IO←1
      2 3⌷M
7
      (⊂1 3)⌷M
1  2  3  4
9 10 11 12
      2⌷[2]M
2 6 10
      2 1⌷M
5
      1 2 3⌷M
LENGTH ERROR
|      1 2 3⌷M
|           ∧
      (2 2⍴1)⌷M
RANK ERROR
|      (2 2⍴1)⌷M
|             ∧
      1⌷[1 2]M
LENGTH ERROR: Invalid axis
|      1⌷[1 2]M
|       ∧
      1 1⌷[1 1]M
INDEX ERROR: Repeated axis
|      1 1⌷[1 1]M
|         ∧
      ⍬⌷5
5
      1⌷5
LENGTH ERROR
|      1⌷5
|       ∧
      (⊂2 3)⊃M
7
      ((⊂2 3)⊃M)≡M[2;3]
1
      M[2;3]
7
      2 3⊃(1 2)(2 2⍴⍳4)
RANK ERROR
|      2 3⊃(1 2)(2 2⍴⍳4)
|         ∧
      2 2⊃(1 2)(3 4 5)
4
      ⍬⊃n
 1 2  3 4 
      (⍬⊃n)≡n
1
      2 1⊃n
3
      3⊃n
INDEX ERROR
|      3⊃n
|       ∧
      (2 2⍴1)⊃n
RANK ERROR
|      (2 2⍴1)⊃n
|             ∧
      (⊂1 1)⊃n
RANK ERROR
|      (⊂1 1)⊃n
|            ∧
      1 (⊂1)⊃(2 2⍴⍳4)(5 6)
RANK ERROR
|      1(⊂1)⊃(2 2⍴⍳4)(5 6)
|           ∧
      1 (1 2)⊃(2 2⍴⍳4)(5 6)
2
