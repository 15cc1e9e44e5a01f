#! -q
      ⍝ a name a method localises is its own while it runs, with a value or
      ⍝ without: a field or method of that name in a base class is not reached
      ⎕FIX ':Class B' ':Field Public V←5' ':Field Public r←0' '∇z←Twice x' ':Access Public' 'z←2×x' '∇' ':EndClass'
      ⎕FIX ':Class D:B' '∇r←Get;V' ':Access Public' 'r←V' '∇' '∇r←Set x;V' ':Access Public' 'V←x ⋄ r←V' '∇' '∇r←Call x;Twice' ':Access Public' 'r←Twice x' '∇' '∇r←Field' ':Access Public' 'r←V' '∇' '∇r←Add x' ':Access Public' 'r←x+1' '∇' '∇z←Outer x;V' ':Access Public' 'V←x ⋄ z←Field' '∇' ':EndClass'
      d←⎕NEW D
      ⍝ a local assigned: the base's field keeps its value
      d.Set 7
7
      d.V
5
      d.Field
5
      ⍝ the result name, assigned: the base's field r is not the target
      d.Add 1
2
      d.r
0
      {d.Add ⍵}¨1 2 3
2 3 4
      d.r
0
      ⍝ a method called by one that localised the name sees that local
      d.Outer 8
8
      d.V
5
      ⍝ a local without a value: VALUE ERROR, not the base's field or method
      d.Get
VALUE ERROR: Undefined name: V
Get[2] r←V
|         ∧
      )RESET
      d.Twice 3
6
      d.Call 3
VALUE ERROR: Undefined name: Twice
Call[2] r←Twice x
|          ∧
      )RESET
