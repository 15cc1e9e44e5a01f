#! -q
      ⍝ a scalar, a one-element vector: the value, 1 1⍴1, converged
      8417⌶5
 5  1  1
      ⍴¨8417⌶5
 1  1 1   
      ⍴¨8417⌶,5
 1  1 1   
      ⍝ a rotation: 0J1 and 0J¯1, unit vectors whose largest element is real
      (v e c)←8417⌶2 2⍴0 1 ¯1 0 ⋄ v,c
0J1 0J¯1 1
      (9○e[1;]),⌊0.5+1E10×+⌿(|e)*2
0.7071067812 0.7071067812 1E10 1E10
      ⍝ a real symmetric matrix: imaginary parts exactly 0
      (v e c)←8417⌶S←3 3⍴2 1 0 1 3 1 0 1 4 ⋄ c,(11○v)≡0 0 0
1 1
      (11○e)≡3 3⍴0
1
      ⌊0.5+1E10×|(S+.×e)-e×[2]v
0 0 0
0 0 0
0 0 0
      ⌊0.5+1E10×+⌿|e*2
1E10 1E10 1E10
      ⍝ general real and complex matrices: A+.×e matches e×[2]v
      (v e c)←8417⌶M←4 4⍴1 2 0 3 4 1 2 0 0 5 1 2 7 0 1 1 ⋄ c
1
      ⌊0.5+1E10×|(M+.×e)-e×[2]v
0 0 0 0
0 0 0 0
0 0 0 0
0 0 0 0
      ⌊0.5+1E10×+⌿(|e)*2
1E10 1E10 1E10 1E10
      (v e c)←8417⌶Z←2 2⍴1J1 2 3 4J¯1 ⋄ c,⌊0.5+1E10×|(Z+.×e)-e×[2]v
1 0 0
1 0 0
      ⍝ a defective matrix: one eigenvalue three times
      (v e c)←8417⌶3 3⍴1 1 0 0 1 1 0 0 1 ⋄ c,v
1 1 1 1
      ⍝ empty arguments
      ⍴¨8417⌶⍬
 0  0 0 
      ⍴¨8417⌶0 0⍴0
 0  0 0   
      ⊃⌽8417⌶0 0⍴0
1
      ⍝ errors
      8417⌶2 3⍴0
DOMAIN ERROR
|      8417⌶2 3⍴0
|          ∧
      8417⌶1 2
DOMAIN ERROR
|      8417⌶1 2
|          ∧
      8417⌶2 2 2⍴0
RANK ERROR
|      8417⌶2 2 2⍴0
|          ∧
      8417⌶'ab'
DOMAIN ERROR
|      8417⌶'ab'
|          ∧
      8417⌶2 2⍴'abcd'
DOMAIN ERROR
|      8417⌶2 2⍴'abcd'
|          ∧
