#! -q
#in a fresh directory
      ⍝ a load while a destructor is suspended runs the others' destructors through the executor too: one that fails suspends and the load is given up; once none is left the load is made
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '⎕←''after''' '∇' ':EndClass'
      keep←⎕NEW DQ ⋄ keep.N←8 ⋄ ⎕LX←'''loaded'',⍕keep.N'
      )SAVE lws
lws.vws saved TIME
      a←⎕NEW DQ ⋄ b←⎕NEW DQ ⋄ b.N←2 ⋄ c←⎕NEW DQ ⋄ mark←1
      ⎕EX'c'
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )si
Gone[3]*
      )LOAD lws
gone 2
0.5
after
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )si
Gone[3]*
Gone[3]*
      N←4
      →⎕LC
0.25
after
gone 8
0.125
after
      )si
Gone[3]*
      N←5
      →⎕LC
0.2
after
      )si
      #.mark
1
      )LOAD lws
DIR/lws.vws saved TIME
loaded8
      )si
      mark
VALUE ERROR: Undefined name: mark
|      mark
|      ∧
      ⍝ so does )CLEAR: the others' destructors run first, and then the workspace is cleared
      d←⎕NEW DQ ⋄ d.N←3 ⋄ e←⎕NEW DQ
      ⎕EX'e'
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )CLEAR
gone 3
0.3333333333
after
gone 8
0.125
after
clear ws
      )si
