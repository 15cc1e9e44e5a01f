#! -q
#in a fresh directory
      ⍝ Access matrices: set, read back, replaced; user 0 has every access.
      'f'⎕FCREATE 1
      ⎕FRDAC 1
      ⍴⎕FRDAC 1
0 3
      (0 1 0)⎕FSTAC 1
      ⎕FRDAC 1
0 1 0
      (2 3⍴0 1 0 9 ¯1 0)⎕FSTAC 1
      ⎕FRDAC 1
0  1 0
9 ¯1 0
      ⊢(0 3⍴0)⎕FSTAC 1
1
      ⍴⎕FRDAC 1
0 3
      (1 2⍴1 2)⎕FSTAC 1
LENGTH ERROR: Invalid access matrix specification
|      (1 2⍴1 2)⎕FSTAC 1
|               ∧
      (2 2 3⍴1)⎕FSTAC 1
RANK ERROR: Invalid access matrix specification
|      (2 2 3⍴1)⎕FSTAC 1
|               ∧
      (1 3⍴1.5)⎕FSTAC 1
DOMAIN ERROR: Invalid access matrix specification
|      (1 3⍴1.5)⎕FSTAC 1
|               ∧
      (1 3⍴2*31)⎕FSTAC 1
DOMAIN ERROR: Invalid access matrix specification
|      (1 3⍴2*31)⎕FSTAC 1
|                ∧
      'abc'⎕FSTAC 1
DOMAIN ERROR: Invalid access matrix specification
|      'abc'⎕FSTAC 1
|           ∧
      ⍝ History: creation, the access matrix's last change, the last update, in 60ths of a second.
      h←⎕FHIST 1
      ⍴h
5 2
      h[;1]
0 0 0 0 0
      h[2 4;2]
0 0
      (h[1;2]≤h[5;2])∧h[3;2]≥h[1;2]
1
      ⌊(h[1;2]÷60×86400)>19000
1
      'g'(⎕FCREATE⍠('J' 0)('C' 0))2
      ⎕FHIST 2
0 0
0 0
0 0
0 0
0 0
      ⍝ Holds: released by the next ⎕FHOLD, taken all at once.
      ⎕FUNTIE 2
      'g'⎕FSTIE 3
      ⊢⎕FHOLD 1 3
1 3
      ⊢⎕FHOLD 2 3⍴1 3 3 0 0 0
1 3 3
      ⊢⎕FHOLD 1 3⍴3
3 3 3
      ⊢⎕FHOLD ⍬

      ⎕FHOLD 3 2⍴1
LENGTH ERROR: Tie numbers or two-row matrix of tie numbers and passnumbers expected in right argument
|      ⎕FHOLD 3 2⍴1
|      ∧
      ⎕FHOLD 2 2 2⍴1
RANK ERROR: Tie numbers or two-row matrix of tie numbers and passnumbers expected in right argument
|      ⎕FHOLD 2 2 2⍴1
|      ∧
      ⎕FHOLD 1.5
DOMAIN ERROR: Invalid tie number
|      ⎕FHOLD 1.5
|      ∧
      ⎕FHOLD 99
FILE TIE ERROR: Tie number not in use
|      ⎕FHOLD 99
|      ∧
      ⎕FHOLD 'ab'
FILE TIE ERROR
|      ⎕FHOLD'ab'
|      ∧
      ⎕FHOLD (1 2)(3 4)
DOMAIN ERROR: Invalid tie number
|      ⎕FHOLD(1 2)(3 4)
|      ∧
      ⎕FHOLD ⊂⊂1
      ⎕FHOLD 2 1⍴3 1.5
DOMAIN ERROR: Invalid passnumber
|      ⎕FHOLD 2 1⍴3 1.5
|      ∧
      ⊢⎕FHOLD 1 (,3)
1  3 
      ⎕FUNTIE ⎕FNUMS
