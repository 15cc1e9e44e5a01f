#! -q
      A←⍳5
      (2↑A)←0.5
      A
0.5 0.5 3 4 5
      B←1 0 1
      (1↑B)←1
      B
1 0 1
      A←1 2 3
      (1↑A)←'x'
      A
x 2 3
      A←1 2 3
      (0↑A)←⍬
      A
1 2 3
      R←(0↑A)←⍬
      ⍴R
0
      A←1 2 3
      C←A
      (1↑A)←9
      A
9 2 3
      C
1 2 3
      M←2 3⍴⍳6
      (⍉M)←3 2⍴10 20 30 40 50 60
      (⊖M)←M
      M
20 40 60
10 30 50
      M
20 40 60
10 30 50
      (,M)←⍳6
      M
1 2 3
4 5 6
      A←1 2 3
      (2/A)←1 2 3 4 5 6
      A
2 4 6
      (1↓A)←7 8
      A
2 7 8
      (1↓A)←7 8 9
LENGTH ERROR
|      (1↓A)←7 8 9
|           ∧
      A
2 7 8
      (⌽A)←1 2 3
      A
3 2 1
      A←(1 2)(3 4 5)
      C←A
      (2⊃A)←'new'
      A
 1 2  new 
      C
 1 2  3 4 5 
      (2 1⊃A)←9
      A
 1 2  9 ew 
      (1 2⊃A)←(1 2)
      A
 1  1 2   9 ew 
      (3⊃A)←0
INDEX ERROR
|      (3⊃A)←0
|        ∧
      A
 1  1 2   9 ew 
      (1 9⊃A)←0
INDEX ERROR
|      (1 9⊃A)←0
|          ∧
      A
 1  1 2   9 ew 
      (2↑1⊃A)←5 6
      A
 5 6  9 ew 
      (+/A)←1
DOMAIN ERROR
|      (+/A)←1
|       ∧
      (Q↑A)←1
VALUE ERROR: Undefined name: Q
|      (Q↑A)←1
|       ∧
      N←(1 2)(3 4)
      (2⊃N)←5
      N
 1 2  5
      (1⊃N)←⊂7 8 9
      N
  7 8 9   5
      x←'abc' 'de' 'fgh'
      (⊃¨x)←'XYZ' ⋄ x
 Xbc  Ye  Zgh 
      (2⊃¨x)←'123' ⋄ x
 X1c  Y2  Z3h 
      (⊃¨x)←'*' ⋄ x
 *1c  *2  *3h 
      y←(1 2)(3 4 5) ⋄ ((1 2)⊃¨y)←10 20 ⋄ y
 10 2  3 20 5 
      z←2 2⍴(1 2)(3 4)(5 6)(7 8) ⋄ (⊃¨z)←2 2⍴⍳4 ⋄ z
 1 2  2 4 
 3 6  4 8 
      w←(1 2)(3 4)(5 6) ⋄ (⊃¨1↓w)←0 ⋄ w
 1 2  0 4  0 6 
      n←('ab' 'cd')('ef' 'gh') ⋄ (⊃¨2⊃n)←'PQ' ⋄ n
  ab  cd    Pf  Qh  
      n←('ab' 'cd')('ef' 'gh') ⋄ ((2 1)(1 2)⊃¨n)←'PQ' ⋄ n
  ab  Pd    eQ  gh  
      v←1 2 3 ⋄ (⊃¨v)←7 8 9 ⋄ v
7 8 9
      x←'abc' 'de' 'fg' ⋄ (1↓⊃¨x)←'YZ' ⋄ x
 abc  Ye  Zg 
      x←'abc' 'de' 'fg' ⋄ (⌽⊃¨x)←'XYZ' ⋄ x
 Zbc  Ye  Xg 
      x←'abc' 'de' ⋄ (2 1⊃¨x)←'PQ' ⋄ x
 aPc  Qe 
      x←'abc' 'de' ⋄ r←(⊃¨x)←'PQ' ⋄ r x
 PQ   Pbc  Qe  
      x←'abc' 'de' ⋄ (⊃¨x)←(1 2)(⊂3 4) ⋄ x
  1 2 bc    3 4  e 
      ⎕IO←0 ⋄ x←'abc' 'de' ⋄ (1⊃¨x)←'PQ' ⋄ x ⋄ ⎕IO←1
 aPc  dQ 
      x←'abc' 'de' ⋄ (⊃¨x)←'XYZ'
LENGTH ERROR
|      x←'abc' 'de' ⋄ (⊃¨x)←'XYZ'
|                          ∧
      x←'abc' 'de' ⋄ (4⊃¨x)←0
INDEX ERROR
|      x←'abc' 'de' ⋄ (4⊃¨x)←0
|                       ∧
      x
 abc  de 
      x←'abc' 'de' ⋄ (2↑¨x)←⊂'zz' ⋄ x
 zzc  zz 
      x←'abc' 'de' ⋄ (2↑¨x)←'XY' ⋄ x
 XXc  YY 
      x←'abc' 'de' ⋄ (2↑¨x)←'PQ' 'RS' ⋄ x
 PQc  RS 
      x←'abc' 'de' ⋄ (3↑¨x)←⊂'123' ⋄ x
 123  12 
      x←'abc' 'de' ⋄ (¯1↑¨x)←'XY' ⋄ x
 abX  dY 
      x←'abc' 'de' ⋄ (1 2↑¨x)←'PQ' ⋄ x
 Pbc  QQ 
      x←'abc' 'def' ⋄ ((⊂1 0 1)/¨x)←'PQ' 'RS' ⋄ x
 PbQ  ReS 
      x←'abc' 'de' 'f' ⋄ (1 0 1/¨x)←'XYZ' '' 'W' ⋄ x
 XYZ  de W
      x←'abc' 'de' ⋄ (0↑¨x)←⊂'' ⋄ x
 abc  de 
      x←(1 2 3)(4 5 6) ⋄ (⌽¨x)←(7 8 9)(10 11 12) ⋄ x
 9 8 7  12 11 10 
      x←'abc' 'de' ⋄ (1⌽¨x)←'XYZ' 'UV' ⋄ x
 ZXY  VU 
      m←2 2⍴'ab' 'cd' 'ef' 'gh' ⋄ (1↑¨m)←2 2⍴'WXYZ' ⋄ m
 Wb  Xd 
 Yf  Zh 
      x←(2 2⍴⍳4)(2 3⍴⍳6) ⋄ (,¨x)←(4⍴0)(10×⍳6) ⋄ x
 0 0  10 20 30 
 0 0  40 50 60 
      x←(1 2 3)(4 5) ⋄ (2↑¨x)←'ab' 'cd' ⋄ x
 ab 3  cd 
      x←'abc' 'de' ⋄ r←(2↑¨x)←'PQ' ⋄ r
PQ
      x←(1 2 3)(4 5) ⋄ (2↑¨x)+←10 ⋄ x
 11 12 3  14 15 
      x←(1 2 3)(4 5) ⋄ (3↑¨x)+←1 ⋄ x
 2 3 4  5 6 
      x←(1 2 3)(4 5) ⋄ (2↑¨x)×←(2 3)(4 5) ⋄ x
 2 6 3  16 25 
      x←'abc' 'de' ⋄ (2↑¨x)←'PQ' 'RST'
LENGTH ERROR
|      x←'abc' 'de' ⋄ (2↑¨x)←'PQ' 'RST'
|                           ∧
      x
 abc  de 
      x←'abc' 'de' ⋄ (2↑¨x)←'PQ' 'RS' 'TU'
LENGTH ERROR
|      x←'abc' 'de' ⋄ (2↑¨x)←'PQ' 'RS' 'TU'
|                           ∧
      x←'abc' 'de' ⋄ (⊃¨0⍴x)←⍬
NONCE ERROR
|      x←'abc' 'de' ⋄ (⊃¨0⍴x)←⍬
|                      ∧
      x←'abc' 'de' ⋄ (∊⊃¨x)←0 ⋄ x
 0 bc  0 e 
      n←('ab' 'cd')('ef' 'gh') ⋄ (∊⊃¨2⊃n)←'PQ' ⋄ n
  ab  cd    Pf  Qh  
      n←('ab' 'cd')('ef' 'gh') ⋄ (⊃¨⊃¨n)←'XY' ⋄ n
  Xb  cd    Yf  gh  
      n←('ab' 'cd')('ef' 'gh') ⋄ (⌽¨⊃¨n)←'XY' 'ZW' ⋄ n
  YX  cd    WZ  gh  
      n←('ab' 'cd')('ef' 'gh') ⋄ (2↑¨⊃¨n)←'XY' ⋄ n
  XX  cd    YY  gh  
      n←('ab' 'cd')('ef' 'gh') ⋄ (⊃¨2↑¨n)←'XY' ⋄ n
 X cd   Y gh  
      n←('abc' 'd')('efg' 'h') ⋄ (⊃¨¨n)←'12' '34' ⋄ n
  1bc 2   3fg 4 
      n←('ab' 'cd')('ef' 'gh') ⋄ (⊃¨⊃¨n)←'XYZ'
LENGTH ERROR
|      n←('ab' 'cd')('ef' 'gh') ⋄ (⊃¨⊃¨n)←'XYZ'
|                                        ∧
      x←'abc' 'de' ⋄ (⊃⊃¨x)←0 ⋄ x
 0 bc  de 
      x←'abc' 'de' ⋄ (2⊃⊃¨x)←'Q' ⋄ x
 abc  Qe 
      x←'abc' 'de' ⋄ (∊2↑¨x)←'1234' ⋄ x
 12c  34 
      x←⊂'abc' ⋄ (1 2⊃¨x)←'PQ' ⋄ x
 PQc 
      x←'abc' 'de' 'f' ⋄ (⊃¨4↑x)←'PQRS' ⋄ x
 Pbc  Qe R
      x←'abc' 'de' 'fg' ⋄ (⊃1↓x)←'Q' ⋄ x
 abc Q fg 
      x←'abc' 'de' 'fg' ⋄ (⊃(⌽x))←'Q' ⋄ x
 abc  de Q
      x←'abc' 'de' 'fg' ⋄ (⊃0⍴x)←0
INDEX ERROR
|      x←'abc' 'de' 'fg' ⋄ (⊃0⍴x)←0
|                           ∧
      ⍝ Take, drop, squad, reshape and compress of the whole value make the
      ⍝ positions they select from its shape: fills, cycles, repeats, errors.
      A←⍳6 ⋄ (¯2↑A)←0 ⋄ A
1 2 3 4 0 0
      A←⍳3 ⋄ (5↑A)←10 20 30 40 50 ⋄ A
10 20 30
      A←⍳3 ⋄ (¯5↑A)←10 20 30 40 50 ⋄ A
30 40 50
      A←⍳6 ⋄ (¯2↓A)←0 ⋄ A
0 0 0 0 5 6
      A←⍳3 ⋄ (5↓A)←⍬ ⋄ A
1 2 3
      A←⍳6 ⋄ (2↑1↓A)←0 ⋄ A
1 0 0 4 5 6
      M←3 4⍴⍳12 ⋄ (2 ¯2↑M)←0 ⋄ M
1  2  0  0
5  6  0  0
9 10 11 12
      M←3 4⍴⍳12 ⋄ (1 1↓M)←2 3⍴-⍳6 ⋄ M
1  2  3  4
5 ¯1 ¯2 ¯3
9 ¯4 ¯5 ¯6
      M←3 4⍴⍳12 ⋄ (1↑[2]M)←0 ⋄ M
0  2  3  4
0  6  7  8
0 10 11 12
      M←3 4⍴⍳12 ⋄ (¯1↓[1]M)←0 ⋄ M
0  0  0  0
0  0  0  0
9 10 11 12
      M←2 2⍴⍳4 ⋄ (3 ¯3↑M)←3 3⍴⍳9 ⋄ M
2 3
5 6
      T←2 3 4⍴⍳24 ⋄ (1 ¯1 2↑T)←0 ⋄ T[1;3;]
0 0 11 12
      M←3 4⍴⍳12 ⋄ (2 3↑M)←2 4⍴0
LENGTH ERROR
|      M←3 4⍴⍳12 ⋄ (2 3↑M)←2 4⍴0
|                         ∧
      M
1  2  3  4
5  6  7  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ (2⌷M)←0 ⋄ M
1  2  3  4
0  0  0  0
9 10 11 12
      M←3 4⍴⍳12 ⋄ ((⊂3 1)⌷M)←2 4⍴-⍳8 ⋄ M
¯5 ¯6 ¯7 ¯8
 5  6  7  8
¯1 ¯2 ¯3 ¯4
      M←3 4⍴⍳12 ⋄ (2⌷[2]M)←100 ⋄ M
1 100  3  4
5 100  7  8
9 100 11 12
      M←3 4⍴⍳12 ⋄ (2 3⌷M)←0 ⋄ M
1  2  3  4
5  6  0  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ (1 2 3⌷M)←0
LENGTH ERROR
|      M←3 4⍴⍳12 ⋄ (1 2 3⌷M)←0
|                        ∧
      M
1  2  3  4
5  6  7  8
9 10 11 12
      M←3 4⍴⍳12 ⋄ (4 1⌷M)←0
INDEX ERROR
|      M←3 4⍴⍳12 ⋄ (4 1⌷M)←0
|                      ∧
      A←⍳5 ⋄ (4⌷A)←0 ⋄ A
1 2 3 0 5
      A←⍳5 ⋄ (2⍴A)←8 9 ⋄ A
8 9 3 4 5
      A←⍳5 ⋄ (2 2⍴A)←2 2⍴10 20 30 40 ⋄ A
10 20 30 40 5
      A←1 2 3 ⋄ (7⍴A)←⍳7 ⋄ A
7 5 6
      E←⍬ ⋄ (3⍴E)←1 2 3 ⋄ ⍴E
0
      M←2 3⍴⍳6 ⋄ (4⍴M)←0 ⋄ M
0 0 0
0 5 6
      A←⍳5 ⋄ (1 0 1 0 1/A)←0 ⋄ A
0 2 0 4 0
      A←⍳5 ⋄ ((A>2)/A)←0 ⋄ A
1 2 0 0 0
      A←⍳3 ⋄ (¯1 1 0/A)←5 6 ⋄ A
1 6 3
      A←⍳3 ⋄ (0/A)←⍬ ⋄ A
1 2 3
      A←⍳3 ⋄ (1 2 1/A)←10 20 30 40 ⋄ A
10 30 40
      A←⍳3 ⋄ (3/A)←⍳9 ⋄ A
3 6 9
      A←⍳3 ⋄ (1 0 1 1/A)←0
LENGTH ERROR
|      A←⍳3 ⋄ (1 0 1 1/A)←0
|                     ∧
      A
1 2 3
      A←⍳3 ⋄ (1.5 1 1/A)←0
DOMAIN ERROR
|      A←⍳3 ⋄ (1.5 1 1/A)←0
|                     ∧
      A
1 2 3
      M←2 3⍴⍳6 ⋄ (1 0 1/M)←0 ⋄ M
0 2 0
0 5 0
      C←'hello' ⋄ ((C='l')/C)←'L' ⋄ C
heLLo
      A←⍳5 ⋄ (2↑(A>1)/A)←0 ⋄ A
1 0 0 4 5
      A←⍳5 ⋄ B←A ⋄ (1 1 0 0 0/A)←0 ⋄ A B
 0 0 3 4 5  1 2 3 4 5 
      A←⍳5 ⋄ (¯2↑A)+←10 ⋄ A
1 2 3 14 15
      A←⍳5 ⋄ (1 0 1 0 1/A)×←2 ⋄ A
2 2 6 4 10
      A←⍳5 ⋄ (2/2↑A)+←1 ⋄ A
3 4 3 4 5
      M←3 4⍴⍳12 ⋄ (2⌷[2]M)-←1 ⋄ M
1 1  3  4
5 5  7  8
9 9 11 12
