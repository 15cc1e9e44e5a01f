#! -q
#in a fresh directory
      ⍝ Selections from an external variable read only the blocks and elements they name, and give what they give of its whole value.
      'v' ⎕XT 'V'
      Whole←{V←#.V ⋄ ⍎⍵}
      Same←{a←⍎⍵ ⋄ b←Whole ⍵ ⋄ (a≡b)∧(⎕DR a)≡⎕DR b}
      E←'⍴V' '≢V' '⊃V' 'V[1]' 'V[2 1]' '2⊃V' '1⌷V' 'V[⍬⍴2]' 'V[2 2⍴1 2]' 'V[,1]'
      ⍝ A nested vector: the slots of its node name the items read.
      V←(⍳5)'abc' (2 3⍴⍳6) 7 (⊂'xy')
      Same¨ E,'V[⊂2 1]' 'V[⊂3 (2 3)]' '(3 (2 1))⊃V' '(⊂3 1)⌷V' 'V[⊂⊂,2]' 'V[(⊂2 1),⊂1 1]' '(5 ⍬ 1)⊃V' 'V[5 5 1]'
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      V[2 1]
 abc  1 2 3 4 5 
      V[⊂3 (2 3)]
6
      (3 (2 1))⊃V
4
      ⍝ A simple vector of each element type: its one leaf gives the elements selected.
      ⎕FX 'r←Types' 'r←(1 0 1 1 0 0 1 0 1 1)(⍳300)(¯5 300 70000)((2*40)+⍳3)(1.5 2.5 3.5)(1J2 3J4 5)''abcd'' ''⍳⍴∊⍺'''
Types
      {V←⍵ ⋄ ∧/Same¨ E}¨Types
1 1 1 1 1 1 1 1
      V←⍳10000
      Same¨ 'V[5000]' 'V[5000 1 10000]' 'V[10000-⍳999]' 'V[2 3⍴⍳6]' 'V[⊂,3]' '5000⊃V'
1 1 1 1 1 1
      V[5000 1 10000]
5000 1 10000
      ⍝ Matrices: each axis indexed or elided, ⌷ with fewer indices than axes, choose indexing.
      V←3 4⍴'abcdefghijkl'
      Same¨ '⍴V' '≢V' '⊃V' 'V[2;3]' 'V[;1]' 'V[1 2;]' 'V[;]' '2⌷V' '(2 3)⌷V' 'V[⊂2 3]' 'V[2 3;1 1 1]' '(⊂2 3)⌷V' '((1 2)(3 4))⌷V' 'V[(1 1)(3 4)]' '(⊂2 3)⊃V'
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      V[2 3;1 1 1]
eee
iii
      V←2 2⍴(1 2)'c' (⊂'d') 4
      Same¨ '⍴V' '≢V' '⊃V' 'V[2;1]' 'V[;2]' '2⌷V' 'V[⊂2 1]' 'V[⊂1 1]' '(⊂2 1)⊃V' 'V[⊂(2 1)⍬]'
1 1 1 1 1 1 1 1 1 1
      ⍝ Scalars, a mixed vector, 128-bit decimals, an empty level and nested scalars.
      V←5 ⋄ Same¨ '⍴V' '≢V' '⊃V' '⍬⊃V'
1 1 1 1
      V←1 'a' 2.5 ⋄ Same¨ E
1 1 1 1 1 1 1 1 1 1
      ⎕FR←1287
      V←0.1 2.25 ⋄ ⎕DR V
1287
      Same¨ E
1 1 1 1 1 1 1 1 1 1
      ⎕FR←645
      V←0⍴⊂1 2 ⋄ Same¨ '⍴V' '≢V' '⊃V'
1 1 1
      V←⊂⊂1 2 ⋄ Same¨ '⍴V' '≢V' '⊃V' '⍬⊃V' '(⍬ ⍬ 2)⊃V'
1 1 1 1 1
      ⍝ ⊃ is first only while ⎕ML is below 2.
      V←(1 2)(3 4 5) ⋄ ⎕ML←2 ⋄ ⊃V ⋄ Same '⊃V' ⋄ ⎕ML←1
1 2 0
3 4 5
1
      ⍝ Errors are the primitives' own.
      V←(⍳5)'abc'
      V[3]
INDEX ERROR
|      V[3]
|       ∧
      V[0]
INDEX ERROR
|      V[0]
|       ∧
      V[1;1]
RANK ERROR
|      V[1;1]
|       ∧
      V[1.5]
DOMAIN ERROR
|      V[1.5]
|       ∧
      V['a']
DOMAIN ERROR
|      V['a']
|       ∧
      1 1⌷V
LENGTH ERROR
|      1 1⌷V
|         ∧
      3⊃V
INDEX ERROR
|      3⊃V
|       ∧
      (1 4)⊃V
4
      V[⊂1 9]
INDEX ERROR
|      V[⊂1 9]
|       ∧
      ⍝ A new value is a new tree, even when its root lies where the old one's did: the tree a selection keeps goes with the old value.
      t←'v.VXV' ⎕NTIE 0
      V←(1 2)(3 4) ⋄ r←⊃⎕NREAD t 323 1 20 ⋄ V[2]
 3 4 
      V←7 ⋄ V←(5 6)(7 8)(9 10) ⋄ r=⊃⎕NREAD t 323 1 20
1
      V[2] ⋄ ⍴V
 7 8 
3
      ⍝ A file tied by two variables (kind 6, shared): each sees the other's new values.
      ⎕EX 'V' ⋄ 6 ⎕NREPLACE t 1 83 ⋄ ⎕NUNTIE t
      'v' ⎕XT 'A' ⋄ 'v' ⎕XT 'B'
      A[2] ⋄ B←'xyz' ⋄ A[2] ⋄ ⍴A
 7 8 
y
3
      B←(1 2)(3 4)(5 6)(7 8) ⋄ A[3] ⋄ ≢A ⋄ 4 2⊃A
 5 6 
4
8
      ⍝ A name given an external variable's value holds the value: assigning the name again, or the variable, leaves the other alone.
      'w' ⎕XT 'W' ⋄ W←1 2 3
      Y←W ⋄ Y←5 ⋄ W ⋄ ⍴⎕XT 'Y'
1 2 3
0
      Y←W ⋄ W←4 ⋄ Y
1 2 3
      W←1 2 3 ⋄ S←W W 5 ⋄ W←0 ⋄ S
 1 2 3  1 2 3  5
      W←1 2 3 ⋄ (P Q)←W W ⋄ P←0 ⋄ Q←0 ⋄ W
1 2 3
      ⎕FX 'r←F y' 'y←7' 'r←y'
F
      F W ⋄ W
7
1 2 3
      ⎕FX 'r←x G y' 'x←y←0' 'r←x y'
G
      W G W ⋄ W
0 0
1 2 3
      {a←⍵ ⋄ a←8 ⋄ a}W ⋄ W
8
1 2 3
      W←W,4 ⋄ W ⋄ ⎕XT 'W'
1 2 3 4
w.VXV
