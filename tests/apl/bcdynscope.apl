#! -q
      ⍝ functions a compiled traditional function calls see its locals by name, as uncompiled: such a function stays uncompiled
      g←{y} ⋄ k←{x×y} ⋄ ⎕FX 'h n' 'y←n'
h
      ⎕FX 'r←t2 x;y' 'y←x+1' 'r←g 0'
t2
      ⎕FX 'r←t3 x;y' 'y←x' 'h 7' 'r←y×2'
t3
      ⎕FX 'r←t4 x;y' 'y←2' 'r←{k ⍵}x'
t4
      ⎕FX 'r←t5 x' 'r←⍎''x+1'''
t5
      ⎕FX 'r←t6 x;y' 'y←x' 'r←⎕NC''y'''
t6
      ⎕FX 'r←t7 x;y' 'y←x' ':If x>2' 'r←g 0' ':Else' 'r←0' ':EndIf'
t7
      2(400⌶)'t2'
16 0 0  Locals read by name 
      2(400⌶)'t3'
16 0 0  Locals read by name 
      2(400⌶)'t4'
16 0 0  Locals read by name 
      2(400⌶)'t5'
16 1 0  Execute             
16 0 0  Locals read by name 
      2(400⌶)'t7'
16 0 0  Locals read by name 
      (t2 5)(t3 5)(t4 5)(t5 5)(t6 5)(t7 5)(t7 1)
6 14 10 6  2  5 0
      1(400⌶)'t2' 't3' 't4' 't5' 't6' 't7'
0 0 0 0 0 0
      ⎕NC'y'
0
      ⍝ without locals it compiles, and what it calls sees the names it sees
      y←10 ⋄ x←3 ⋄ ⎕FX 'z' 'h k 0'
z
      ⍴2(400⌶)'z'
0 4
      z
      1(400⌶)'z'
1
      y
30
      ⍝ a dfn with a local that calls a function stays uncompiled too
      d←{y←⍵ ⋄ g 0}
      2(400⌶)'d'
16 0 0  Locals read by name 
      d 4
4
      ⍝ a compiled function without locals stops at its call of a function that failed, and goes on from there
      dv←{÷⍵} ⋄ X←0 ⋄ y←0
      ⎕FX 'z' 'h 2×dv X' 'h y+1'
z
      ⍴2(400⌶)'z'
0 4
      z
DOMAIN ERROR: Divide by zero
|      dv←{÷⍵} ⋄ X←0 ⋄ y←0
|          ∧
      )SI
z[1]*
      X←4
      →⎕LC
      y
1.5
      )SI
      1(400⌶)'z'
1
      z ⋄ y
1.5
