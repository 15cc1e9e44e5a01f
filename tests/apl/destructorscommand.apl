#! -q
#in a fresh directory
      ⍝ the instances a system command lets go of say goodbye before the next line is read, derived class first, then base, once each
      ⎕FIX ':Class DB' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''base '',⍕N' '∇' ':EndClass'
      ⎕FIX ':Class DD:DB' '∇Gone' ':Implements Destructor' '⎕←''derived '',⍕N' '∇' ':EndClass'
      a←⎕NEW DD ⋄ a.N←1 ⋄ b←a ⋄ c←⎕NEW DB ⋄ c.N←2
      )erase a
      )erase b c
base 2
derived 1
base 1
      ⎕←'next'
next
      ⍝ )COPY over a name that holds one
      a←⎕NEW DB ⋄ a.N←3 ⋄ v←⍳3
      )save dc
dc.vws saved TIME
      a.N←4 ⋄ v←0
      )copy dc v
DIR/dc.vws saved TIME
      v
1 2 3
      )copy dc a
DIR/dc.vws saved TIME
Copied object created an unnamed copy of a class #.DB
base 4
      a.N
3
      )erase a
base 3
      ⍝ )RESET: the instances held only by the functions cleared away say goodbye, as do those of a partial reset
      ⎕FX 'f n;i' 'i←⎕NEW DD ⋄ i.N←n' '÷0'
f
      f 5
DOMAIN ERROR: Divide by zero
f[2] ÷0
     ∧
      f 6
DOMAIN ERROR: Divide by zero
f[2] ÷0
     ∧
      )si
f[2]*
f[2]*
      )reset 1
derived 6
base 6
      )si
f[2]*
      )reset
derived 5
base 5
      )si
      ⍝ one that fails suspends there; resumed, the next one runs and then the next line
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '{}÷N' '⎕←''resumed '',⍕N' '∇' ':EndClass'
      r←⎕NEW DQ ⋄ r.N←1 ⋄ q←⎕NEW DQ
      )erase r q
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] {}÷N
|          ∧
      )si
Gone[3]*
      N←1
      →⎕LC
resumed 1
gone 1
resumed 1
      )si
      ⍝ a full reset over a failed one: the others waiting behind it are let go of; those the reset releases run
      f 7
DOMAIN ERROR: Divide by zero
f[2] ÷0
     ∧
      q←⎕NEW DQ ⋄ r←⎕NEW DQ ⋄ r.N←1 ⋄ s←⎕NEW DQ ⋄ s.N←2
      )erase r s q
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] {}÷N
|          ∧
      )si
Gone[3]*
f[2]*
      )reset
derived 7
base 7
      )si
      1+1
2
