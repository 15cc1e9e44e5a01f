#! -q
      ⍝ names assigned together in a dfn are its locals, as a name assigned alone is
      a←b←'global'
      {(a b)←⍵ ⋄ a+b}1 2
3
      a b
 global  global 
      ⍝ functions of the same names outside do not stop them
      s←{⍵+1} ⋄ m←{⍵×2}
      {(s m)←⍵ ⋄ s×m}3 4
12
      s m 5
11
      ⍝ a name already local, a strand assigned again, a nested dfn's own strand
      {a←⍵ ⋄ (a b)←⍵+1 ⋄ (a b)←a b×2 ⋄ a b}1 2
4 6
      {(p q)←⍵ ⋄ r←{(p q)←⍵+10 ⋄ p}⍵ ⋄ p q r}1 2
1 2 11
      a b
 global  global 
      ⎕NL 2
a
b
      ⍝ a function in parentheses after a target is the modifier of that target
      f←{⍺+⍵} ⋄ {y←1 2 ⋄ y(f)←10 ⋄ y}0
11 12
      ⍝ stencil's own definition leaves no names behind
      x←{⍺,⍵}⌺3⊢1 2 3
      ⎕NL 2
a
b
x
