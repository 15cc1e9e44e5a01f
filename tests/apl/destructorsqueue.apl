#! -q
#in a fresh directory
      ⍝ a destructor that fails is suspended where it ran; a partial )RESET that takes it lets go of the instances still waiting for theirs, which never run
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '∇' ':EndClass'
      ⎕FX 'g' '÷0' '⎕←''g done'''
g
      g
DOMAIN ERROR: Divide by zero
g[1] ÷0
     ∧
      a←⎕NEW DQ ⋄ a.N←1 ⋄ b←⎕NEW DQ ⋄ b.N←2 ⋄ c←⎕NEW DQ
      ⎕EX¨'abc'
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )si
Gone[3]*
g[1]*
      )reset 1
      )si
g[1]*
      →⎕LC+1
g done
      )si
      ⍝ so does )COPY: the suspended one resumed ends, and the others never run
      v←1
      )save cq
cq.vws saved TIME
      a←⎕NEW DQ ⋄ a.N←1 ⋄ b←⎕NEW DQ ⋄ b.N←2 ⋄ c←⎕NEW DQ
      ⎕EX¨'abc'
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )copy cq v
DIR/cq.vws saved TIME
      →4
      )si
      )clear
clear ws
