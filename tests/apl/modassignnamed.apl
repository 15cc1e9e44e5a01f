#! -q
      ⍝ modified assignment with a named function as the modifier: a dfn, a
      ⍝ primitive, a derived and a traditional function, also in parentheses
      f←{⍺+⍵} ⋄ g←× ⋄ h←+∘× ⋄ ⎕FX 'z←a tr b' 'z←a-b'
tr
      v←1 2 3 ⋄ v f←1 ⋄ v
2 3 4
      v g←2 ⋄ v
4 6 8
      v h←5 ⋄ v
5 7 9
      v tr←1 ⋄ v
4 6 8
      z←(v f←10) ⋄ z v
10  14 16 18 
      v(tr)←1 ⋄ v
13 15 17
      v(g)←2 ⋄ v
26 30 34
      v(+∘×)←5 ⋄ v
27 31 35
      v(f⍨)←1 ⋄ v
28 32 36
      ⍝ indexed, a strand of names, a member, a system variable
      v[2] f←100 ⋄ v
28 132 36
      (a b)←1 2 ⋄ (a b) f←10 ⋄ a b
11 12
      ns←⎕NS'' ⋄ ns.q←5 ⋄ ns.q g←3 ⋄ ns.q
15
      ⎕IO f←0 ⋄ ⎕IO
1
      ⍝ in a dfn (the target not made local) and a traditional function
      x←5 ⋄ {x g←⍵ ⋄ x}10
50
      x
50
      {y←1 2 ⋄ y[1] g←⍵ ⋄ y(f)←1 ⋄ y}4
5 3
      ⎕FX 'r←t x' 'r←⍳3' 'r tr←x'
t
      t 1
0 1 2
      ⍝ a list of names and a function name with nothing to its left stay
      ⍝ plain assignments
      (c d)←3 4 ⋄ c d
3 4
      h←- ⋄ 5 h 2
3
      ⍝ errors leave the target as it was
      w f←1
VALUE ERROR: Undefined name: w
|      w f←1
|        ∧
      v f←'a'
DOMAIN ERROR
|      f←{⍺+⍵} ⋄ g←× ⋄ h←+∘× ⋄ ⎕FX'z←a tr b' 'z←a-b'
|          ∧
      v
28 132 36
      v(+∘1)←5
SYNTAX ERROR: The function does not take a left argument
|      v(+∘1)←5
|       ∧
      v
28 132 36
      ⍝ a modifier reached through a namespace: it runs there, and the name
      ⍝ left of it is the target, as for a plain name
      ns←⎕NS'' ⋄ ns.k←100 ⋄ ns.h←{⍺+⍵+k} ⋄ ns.g←× ⋄ f←{⍺+⍵}
      v←1 2 ⋄ v ns.h←0 ⋄ v
101 102
      v ns.g←2 ⋄ v
202 204
      v #.f←1 ⋄ v
203 205
      v[1] ns.g←10 ⋄ v
2030 205
      ns.x←1 2 ⋄ ns.x ns.h←1 ⋄ ns.x
102 103
      (a b)←1 2 ⋄ (a b) ns.h←1 ⋄ a b
102 103
      ⎕FX 'r←tv' 'r←1 2 3' 'r ns.h←1'
tv
      tv
102 103 104
      ⍝ errors: the target as it was; a niladic function or an undefined
      ⍝ name through the namespace modifies nothing
      v ns.h←'a'
DOMAIN ERROR
|      ns←⎕NS'' ⋄ ns.k←100 ⋄ ns.h←{⍺+⍵+k} ⋄ ns.g←× ⋄ f←{⍺+⍵}
|                                     ∧
      v
2030 205
      w ns.h←1
VALUE ERROR: Undefined name: w
|      w ns.h←1
|        ∧
      ns.⎕FX 'r←nil' 'r←1'
nil
      v ns.nil←5
SYNTAX ERROR
|      v ns.nil←5
|              ∧
      v ns.nope←1
SYNTAX ERROR
|      v ns.nope←1
|               ∧
      v
2030 205
