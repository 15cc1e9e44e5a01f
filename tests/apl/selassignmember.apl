#! -q
      ⍝ selective assignment through a member chain assigns the variable in its namespace; the names and selections in ns.( ) are the namespace's
      ns←⎕NS'' ⋄ ns.v←⍳5 ⋄ v←'root' ⋄ ns.s←⎕NS'' ⋄ ns.s.w←'abcd'
      (2↑ns.v)←9 ⋄ ns.v v
 9 9 3 4 5  root 
      (⊃⌽ns.v)←0 ⋄ (1↓ns.s.w)←'XYZ' ⋄ (2↑#.ns.v)+←100 ⋄ ns.v ns.s.w
 109 109 3 4 0  aXYZ 
      (2↑ns.v)←0.5 ⋄ ns.v (⎕DR ns.v)
 0.5 0.5 3 4 0  645
      ⍝ errors: the value is left as it was
      (2↑ns.v)←1 2 3
LENGTH ERROR
|      (2↑ns.v)←1 2 3
|              ∧
      ns.v
0.5 0.5 3 4 0
      (1↑ns.nothere)←0
VALUE ERROR: Undefined name: nothere
|      (1↑ns.nothere)←0
|                    ∧
      x←5 ⋄ (1↑x.v)←0
SYNTAX ERROR
|      x←5 ⋄ (1↑x.v)←0
|               ∧
      ⍝ over an array of namespaces the selection would store into one of them only
      n1←⎕NS'' ⋄ n2←⎕NS'' ⋄ n1.v←1 2 ⋄ n2.v←3 4
      (1↑(n1 n2).v)←0
SYNTAX ERROR
|      (1↑(n1 n2).v)←0
|               ∧
      n1.v n2.v
 1 2  3 4 
      (1↑(n1 n2).(v))←0
SYNTAX ERROR
|      (1↑(n1 n2).(v))←0
|               ∧
      n1.v n2.v
 1 2  3 4 
      ⍝ a list of names may hold members: each is assigned where it lives
      v←7 ⋄ (v ns.v)←1 2 ⋄ v ns.v
1 2
      (w ns.v)←3 4 ⋄ w ns.v
3 4
      (ns.v w)←5 6 ⋄ w ns.v
6 5
      (ns.a ns.s.b)←'AB' ⋄ ns.a ns.s.b
AB
      ⍝ in parentheses after the period: names and selections of the namespace
      ns.(a b)←1 2 ⋄ ns.(a b)
1 2
      ns.v←⍳5 ⋄ ns.(2↑v)←8 ⋄ ns.v v
 8 8 3 4 5  1
      ns.((2↑v)←9) ⋄ ns.v v
9
 9 9 3 4 5  1
      ns.(¯1↑v)+←1 ⋄ ns.v
9 9 3 4 6
      ns.(1↑q)←0
VALUE ERROR: Undefined name: q
|      ns.(1↑q)←0
|              ∧
      ⍝ in dfns, which stay uncompiled (their plain names in a list are their own locals)
      f←{(v ns.v)←⍵ ⋄ v} ⋄ g←{(2↑ns.v)←⍵ ⋄ ns.v} ⋄ h←{ns.(1↓v)←⍵ ⋄ ns.v}
      ⊃⍪/2(400⌶)¨'f' 'g' 'h'
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
      v←'root' ⋄ z←f 10 20 ⋄ z v ns.v
10  root  20
      ns.v←⍳5 ⋄ g 0
0 0 3 4 5
      h 7
0 7 7 7 7
