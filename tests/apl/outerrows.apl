#! -q
      ⍝ the rows of ∘.f for a comparison f that do not start on a word boundary go through the scalar-
      ⍝ with-array kernel into a buffer and are copied into place, a piece of 4096 at a time
      A←0.1×⍳37 ⋄ B←(0.1×⍳70)+1E¯15
      (A∘.=B)≡A∘.{⍺=⍵}B
1
      (A∘.<B)≡A∘.{⍺<⍵}B
1
      (A∘.≥B)≡A∘.{⍺≥⍵}B
1
      (A∘.≠B)≡A∘.{⍺≠⍵}B
1
      +/,A∘.=B
37
      C←¯33000+13×1 7 5000 ⋄ D←¯33000+13×⍳5000
      (C∘.<D)≡C∘.{⍺<⍵}D
1
      +/,C∘.=D
3
      (C∘.≤D×1.5)≡C∘.{⍺≤⍵}D×1.5
1
      E←?30⍴100 ⋄ F←?200⍴100
      (E∘.=F)≡E∘.{⍺=⍵}F
1
      (E∘.>F÷3)≡E∘.{⍺>⍵}F÷3
1
      ((E>50)∘.<F)≡(E>50)∘.{⍺<⍵}F
1
      ('abc'∘.='abcabcx')≡'abc'∘.{⍺=⍵}'abcabcx'
1
      1 2 3∘.=1.5 2 2.5 3
0 0 0 0
0 1 0 0
0 0 0 1
      ⍴(⍳0)∘.=⍳7
0 7
      ⍴(3 0⍴0)∘.<2 3⍴1.5
3 0 2 3
      (2 3⍴0.5×⍳6)∘.=1 1.5 3
0 0 0
1 0 0
0 1 0
     
0 0 0
0 0 0
0 0 1
      (1 2)(3 4)∘.=1 3
 1 0  0 0 
 0 0  1 0 
