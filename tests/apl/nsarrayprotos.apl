#! -q
      ⍝ an empty array of namespaces: the member is read once, in a copy of the namespace its prototype stands for, and what that gives is the prototype of the empty result
      c←⎕NS'' ⋄ c.v←5 ⋄ c.t←'abc' ⋄ c.f←{⍵⍴t}
      ⍴(0⍴c).v
0
      ⊃(0⍴c).v
0
      ⍴⊃(0⍴c).t
3
      ⍴⊃(0⍴c).(v⍴t)
5
      ⍴⊃(0⍴c).f 2
2
      ⍴(2 0⍴c).f 2
2 0
      ⍝ the copy is the prototype's own: nothing it does reaches the namespace
      {}(0⍴c).(v←7) ⋄ c.v
5
      (0⍴c).u
VALUE ERROR: Undefined name: u
|      (0⍴c).u
|            ∧
      (0⍴c).(÷0)
DOMAIN ERROR: Divide by zero
|      (0⍴c).(÷0)
|             ∧
      ⍝ a fill is a copy too
      x←⊃0⍴c ⋄ x.v ⋄ x≡c
5
0
      (2↑c).v
5 5
      ⍝ an instance's prototype is a new instance, made by its class's constructor
      ⎕FIX ':Class PF' ':Field Public V←''xyz''' '∇Make' ':Implements Constructor' ':Access Public' '⎕←''made''' '∇' ':EndClass'
      k←⎕NEW PF ⋄ k.V←1 2
made
      ⍴⊃(0⍴k).V
made
3
      ⍝ the root has no copy
      (0⍴#).v
DOMAIN ERROR: Use of # is inappropriate
|      (0⍴#).v
|          ∧
