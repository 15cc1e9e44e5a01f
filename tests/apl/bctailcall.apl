#! -q
      ⍝ a dfn's call of itself, by name or ∇, is a tail call only where it gives the dfn's result (the last statement, a guard's); before the last one a call that gives no value goes on to the next statement; c… compiled, u… twins from their tokens
      ⎕FX 'noval' 'x←1'
noval
      c1←{⍵=0:noval ⋄ c1 ⍵-1 ⋄ ⍵} ⋄ u1←{⍵=0:noval ⋄ u1 ⍵-1 ⋄ ⍵}
      c2←{⍵=0:noval ⋄ ∇ ⍵-1 ⋄ ⍵} ⋄ u2←{⍵=0:noval ⋄ ∇ ⍵-1 ⋄ ⍵}
      c3←{⍵=0:noval ⋄ ⍵>5:c3 ⍵-1 ⋄ ⍵} ⋄ u3←{⍵=0:noval ⋄ ⍵>5:u3 ⍵-1 ⋄ ⍵}
      c4←{⍵=0:noval ⋄ ⍵} ⋄ u4←{⍵=0:noval ⋄ ⍵}
      2(400⌶)¨'c1' 'c2' 'c3' 'c4'
      1(400⌶)'c1' 'c2' 'c3' 'c4' 'u1' 'u2' 'u3' 'u4'
1 1 1 1 0 0 0 0
      u1 1
1
      c1 1
1
      u2 1
1
      c2 1
1
      (u1¨1 3)(c1¨1 3)(u2¨1 3)(c2¨1 3)
 1 1  1 1  1 1  1 1 
      ⍝ a statement before the last that gives a value returns it
      'u',u1 3
u 1
      'c',c1 3
c 1
      ⍝ in a guard's body the call gives the result, or none
      (u3 7)(c3 7)(u3 2)(c3 2)
5 5 2 2
      u3 0
      c3 0
      z←c3 0
VALUE ERROR: No result was provided when the context expected one
|      z←c3 0
|        ∧
      z←u3 0
VALUE ERROR: No result was provided when the context expected one
|      z←u3 0
|        ∧
      ⍝ the depth of the state indicator: constant through tail calls, growing through the others
      t1←{⍵=0:≢⎕SI ⋄ t1 ⍵-1} ⋄ t2←{⍵=0:≢⎕SI ⋄ ∇ ⍵-1} ⋄ t3←{⍵=0:≢⎕SI ⋄ ⍵>0:t3 ⍵-1 ⋄ 0} ⋄ t4←{⍵=0:≢⎕SI ⋄ ⍵>0:∇ ⍵-1 ⋄ 0}
      t5←{⍵=0:≢⎕SI ⋄ t5 ⍵-1 ⋄ 0} ⋄ t6←{⍵=0:≢⎕SI ⋄ ∇ ⍵-1 ⋄ 0} ⋄ t7←{⍵=0:≢⎕SI ⋄ 0+t7 ⍵-1}
      ts←'t1' 't2' 't3' 't4' 't5' 't6' 't7'
      (t1 1)(t1 40)(t2 1)(t2 40)(t3 1)(t3 40)(t4 1)(t4 40)
1 1 1 1 1 1 1 1
      (t5 1)(t5 40)(t6 1)(t6 40)(t7 1)(t7 40)
2 41 2 41 2 41
      2(400⌶)¨ts
      1(400⌶)ts
1 1 1 1 1 1 1
      (t1 1)(t1 40)(t2 1)(t2 40)(t3 1)(t3 40)(t4 1)(t4 40)
1 1 1 1 1 1 1 1
      (t5 1)(t5 40)(t6 1)(t6 40)(t7 1)(t7 40)
2 41 2 41 2 41
      ⍝ a call by name is checked when it runs: the name may hold another function by then
      k←{⍵=0:'k' ⋄ k ⍵-1} ⋄ 2(400⌶)'k' ⋄ k2←k ⋄ k←{'other ',⍕⍵}
      k2 3
other 2
      k2 0
k
      ⍝ the call given no left argument has none, by name as with ∇
      c5←{⍺←'none' ⋄ ⍵=0:⍺ ⋄ c5 ⍵-1} ⋄ u5←{⍺←'none' ⋄ ⍵=0:⍺ ⋄ u5 ⍵-1} ⋄ 2(400⌶)'c5'
      (1 c5 0)(1 c5 3)(1 u5 0)(1 u5 3)
1  none  1  none 
      c6←{⍵=0:⍺ ⋄ (⍺×⍵)c6 ⍵-1} ⋄ 2(400⌶)'c6'
      1 c6 5
120
      ⍝ locals bound by name (something reads them) go back at a tail call by name as at one through ∇
      a←'G' ⋄ ⎕FX 'r←tr' 'r←a'
tr
      c7←{⍵=0:tr,≢⎕SI ⋄ a←⍵ ⋄ c7 ⍵-1} ⋄ u7←{⍵=0:tr,≢⎕SI ⋄ a←⍵ ⋄ u7 ⍵-1} ⋄ 2(400⌶)'c7'
      1(400⌶)'c7'
1
      (c7 30)(u7 30)(c7 0)
 G 1  G 1  G 1 
      a
G
