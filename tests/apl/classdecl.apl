#! -q
      ⍝ a method's declarations (:Access, :Signature, :Attribute) do nothing when they run, at any line
      ⎕FIX ':Class D' '∇r←Twice x' ':Access Public' ':Signature Int32←Twice Int32' 'r←2×x' '∇' '∇r←Loop n;i' ':Access Public Instance' 'i←0 ⋄ r←⍬' 'L:r,←i' ':Attribute Obsolete' 'i+←1' '→(i<n)/L' '∇' '∇r←Bad x' ':Access Public' 'r←x÷0' '∇' ':EndClass'
      o←⎕NEW D
      o.Twice 21
42
      o.Loop 4
0 1 2 3
      ⍝ an error after a declaration names its own line
      o.Bad 1
DOMAIN ERROR: Divide by zero
Bad[2] r←x÷0
|          ∧
      →
      ⍝ a declaration in a plain function, monitored or not: the monitor counts the line
      ⎕FX 'r←Plain x' ':Access Public' 'r←x+1'
Plain
      Plain 1
2
      1 2 ⎕MONITOR 'Plain' ⋄ Plain¨1 2 3
2 3 4
      (⎕MONITOR 'Plain')[;1 2]
1 3
2 3
