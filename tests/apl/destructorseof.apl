#! -q
      ⍝ the end of the input runs the destructors; one that fails is suspended and the session ends
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '⎕←''after''' '∇' ':EndClass'
      a←⎕NEW DQ ⋄ b←⎕NEW DQ ⋄ b.N←2
|      
gone 2
0.5
after
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
