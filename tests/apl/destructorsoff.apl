#! -q
#exit 3
      ⍝ an error in a destructor run by ⎕OFF suspends it there and the session goes on; resumed, the others run and then the top level, and the next ⎕OFF ends the session
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '⎕←''after''' '∇' ':EndClass'
      a←⎕NEW DQ ⋄ b←⎕NEW DQ ⋄ b.N←2
      ⎕OFF 3
gone 2
0.5
after
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )si
Gone[3]*
      N←4
      →⎕LC
0.25
after
      )si
      1+1
2
      ⎕OFF 3
