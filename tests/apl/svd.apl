#! -q
      ⍝ a scalar: no iteration, the sign kept; a vector is one column
      8415⌶¯5
 1  ¯5  1  1
      ⍴¨8415⌶¯5
 1 1    1 1   
      (u s v c)←8415⌶3 4 ⋄ u s v c
 0.6 ¯0.8  5 0  1  1
 0.8  0.6           
      ⍝ an empty matrix: three empty matrices, converged
      ⍴¨8415⌶0 0⍴0
 0 0  0 0  0 0   
      ⊃⌽8415⌶0 0⍴0
1
      8415⌶3 0⍴0
DOMAIN ERROR
|      8415⌶3 0⍴0
|          ∧
      8415⌶0 3⍴0
DOMAIN ERROR
|      8415⌶0 3⍴0
|          ∧
      8415⌶2 2 2⍴1
RANK ERROR
|      8415⌶2 2 2⍴1
|          ∧
      8415⌶'ab'
DOMAIN ERROR
|      8415⌶'ab'
|          ∧
      8415⌶⊂1 2
DOMAIN ERROR
|      8415⌶⊂1 2
|          ∧
      2 (8415⌶) 1
SYNTAX ERROR: The function does not take a left argument
|      2(8415⌶)1
|       ∧
      ⍝ tall, wide and square: ⍵ rebuilt, U and V orthogonal, S diagonal and non-negative
      R←{⌊0.5+1E10×|⍵} ⋄ I←{∘.=⍨⍳⍵}
      T←{(u s v c)←8415⌶⍵ ⋄ (m n)←⍴⍵ ⋄ c,(∧/0=,R(⍵-u+.×s+.×+⍉v)÷1⌈⌈/|,⍵),(∧/0=,R(I m)-u+.×+⍉u),(∧/0=,R(I n)-v+.×+⍉v),(∧/0=,(~I⌊/⍴⍵)×(2⍴⌊/⍴⍵)↑s),(∧/0≤1 1⍉s)}
      T 5 3⍴2 7 1 8 2 8 1 8 2 8 4 5 9 0 4
1 1 1 1 1 1
      T 3 5⍴2 7 1 8 2 8 1 8 2 8 4 5 9 0 4
1 1 1 1 1 1
      T 4 4⍴1 2 0 3 4 1 2 0 0 5 1 2 7 0 1 1
1 1 1 1 1 1
      T 4 3⍴1 2 3 2 4 6 3 6 9 1 1 1
1 1 1 1 1 1
      T 2 2⍴1 2 2 4.000000001
1 1 1 1 1 1
      T 3 3⍴0
1 1 1 1 1 1
      T 1E200×2 2⍴1 2 3 4
1 1 1 1 1 1
      ⍝ the singular values of a known matrix
      (u s v c)←8415⌶2 2⍴3 0 4 5 ⋄ (1 1⍉s)[⍒1 1⍉s]
6.708203932 2.236067977
      (u s v c)←8415⌶5 5⍴1 0 0 0 0 0 ⋄ ⌊0.5+1E10×1 1⍉s
1E10 1E10 1E10 1E10 1E10
      ⍝ complex: the conjugate transpose of V rebuilds ⍵
      (u s v c)←8415⌶M←4 3⍴1J2 3 0 ¯1J1 2J¯2 5 1 1 0J3 2 4 1J1 ⋄ c,(∧/0=,R M-u+.×s+.×+⍉v),∧/0=,R(I 4)-u+.×+⍉u
1 1 1
      11○1 1⍉s
0 0 0
      ⍝ under ⎕FR 1287 the work is decimal
      ⎕FR←1287
      (u s v c)←8415⌶M←3 2⍴1 2 3 4 5 6 ⋄ c,(⎕DR¨u s v),∧/0=,R M-u+.×s+.×⍉v
1 1287 1287 1287 1
      ⎕FR←645
      ⍝ larger and clustered: the sweeps settle
      ⎕RL←7 ⋄ T ¯50+?30 40⍴100
1 1 1 1 1 1
      T ¯50+?40 30⍴100
1 1 1 1 1 1
      T (?5 9⍴9)+0J1×?5 9⍴9
1 1 1 1 1 1
      T 3 3⍴1 1E¯3 0 0 1 1E¯3 0 0 1
1 1 1 1 1 1
      T 10 10⍴0 0 1
1 1 1 1 1 1
      ⍝ a rank-deficient matrix: its zero singular value
      (u s v c)←8415⌶4 3⍴1 2 3 2 4 6 3 6 9 1 1 1 ⋄ c,⌊0.5+1E6×1 1⍉s
1 14091735 650392 0
