#! -q
      ⍝ inverse and division of scalars, vectors and square matrices
      ⌹2
0.5
      3⌹2
1.5
      (⌹1 2 3)≡(1 2 3)÷14
1
      ⌹2 2⍴4 7 2 6
 0.6 ¯0.7
¯0.2  0.4
      2 4 6⌹1 2 3
2
      (2 2⍴1 2 3 4)⌹2 2⍴0 1 1 0
3 4
1 2
      M←3 3⍴0 2 1 1 1 1 3 0 2 ⋄ ⌹M
¯2  4 ¯1
¯1  3 ¯1
 3 ¯6  2
      ⌊0.5+1E10×M+.×⌹M
1E10 0E0  0E0 
0E0  1E10 0E0 
0E0  0E0  1E10
      x←1 2 3⌹M ⋄ ⌊0.5+1E10×M+.×x
1E10 2E10 3E10
      ⍝ lower triangular: forward substitution
      ⌹3 3⍴2 0 0 1 4 0 4 5 8
 0.5       0       0    
¯0.125     0.25    0    
¯0.171875 ¯0.15625 0.125
      ⍝ least squares through the normal equations
      6 5 7 10⌹4 2⍴1 1 1 2 1 3 1 4
3.5 1.4
      ⍴⌹3 2⍴1 2 3 4 5 7
2 3
      H←÷1-⍨∘.+⍨⍳6 ⋄ ⌊0.5+1E6×H+.×⌹H
1000000       0       0       0       0       0
|      0 1000000       0       0       0       0
|      0       0 1000000       0       0       0
|      0       0       0 1000000       0       0
|      0       0       0       0 1000000       0
|      0       0       0       0       0 1000000
      ⍝ on cells and items
      ⌹⍤2⊢2 2 2⍴1 0 0 1 2 0 0 2
1   0  
0   1  
|       
0.5 0  
0   0.5
      (2 2⍴1 2 3 4)⌹⍤2⊢2 2 2⍴1 0 0 1 2 0 0 2
1   2
3   4
     
0.5 1
1.5 2
      ⌹¨(2 2⍴4 7 2 6)3
  0.6 ¯0.7  0.3333333333
 ¯0.2  0.4              
      ⍝ result shapes: n for a matrix ⍵, then p for a matrix ⍺, or m without ⍺
      ⍴⌹5

      ⍴⌹,5
1
      ⍴3⌹,2

      ⍴(,3)⌹2

      ⍴(1 1⍴3)⌹1 1⍴2
1 1
      ⍴(1 1⍴3)⌹,2
1
      ⍴(3 2⍴⍳6)⌹3 3⍴0 2 1 1 1 1 3 0 2
3 2
      ⍴⌹0 0⍴0
0 0
      ⍴⌹3 0⍴0
0 3
      ⍴(3 2⍴0)⌹3 0⍴0
0 2
      ⍝ types: complex with any complex argument, decimal under ⎕FR 1287, never narrowed
      Z←2 2⍴1J1 2 0J1 1 ⋄ ⌹Z
0.5J00.5 ¯1J¯1
0.5J¯0.5  0J01
      Z+.×⌹Z
1 0
0 1
      181⌶1 2⌹Z
1289
      181⌶⌹2 2⍴1 0 0 1
645
      ⎕FR←1287 ⋄ 181⌶⌹2 2⍴1 0 0 1
1287
      ⎕FR←1287 ⋄ ⌹3
0.3333333333
      ⎕FR←1287 ⋄ 1 2⌹2 2⍴2 0 0 4
0.5 0.5
      ⍝ errors
      ⎕FR←645
      ⌹2 2⍴1
DOMAIN ERROR
|      ⌹2 2⍴1
|      ∧
      ⌹2 2⍴1 2 2 4
DOMAIN ERROR
|      ⌹2 2⍴1 2 2 4
|      ∧
      ⌹2 2⍴1 0 0 1E¯20
DOMAIN ERROR
|      ⌹2 2⍴1 0 0 1E¯20
|      ∧
      ⎕FR←1287 ⋄ ⌹2 2⍴1 2 2 4
DOMAIN ERROR
|      ⎕FR←1287 ⋄ ⌹2 2⍴1 2 2 4
|                 ∧
      1 2⌹3 3⍴⍳9
LENGTH ERROR
|      1 2⌹3 3⍴⍳9
|         ∧
      ⌹2 3⍴⍳6
LENGTH ERROR
|      ⌹2 3⍴⍳6
|      ∧
      ⌹2 2 2⍴1
RANK ERROR
|      ⌹2 2 2⍴1
|      ∧
      1⌹2 2 2⍴1
RANK ERROR
|      1⌹2 2 2⍴1
|       ∧
      (2 2 2⍴1)⌹2 2⍴1 0 0 1
RANK ERROR
|      (2 2 2⍴1)⌹2 2⍴1 0 0 1
|               ∧
      ⌹'ab'
DOMAIN ERROR
|      ⌹'ab'
|      ∧
      ⌹⊂1 2
DOMAIN ERROR
|      ⌹⊂1 2
|      ∧
      'ab'⌹2 2⍴1 0 0 1
DOMAIN ERROR
|      'ab'⌹2 2⍴1 0 0 1
|          ∧
      M
0 2 1
1 1 1
3 0 2
