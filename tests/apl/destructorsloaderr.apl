#! -q
#in a fresh directory
      ⍝ )LOAD runs the old workspace's destructors as the session's own lines: an error suspends the destructor and the load is given up; resumed, the others run and then the top level, the workspace still there
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '⎕←''after''' '∇' ':EndClass'
      keep←⎕NEW DQ ⋄ keep.N←8 ⋄ ⎕LX←'''loaded'',⍕keep.N'
      )SAVE lws
lws.vws saved TIME
      a←⎕NEW DQ ⋄ b←⎕NEW DQ ⋄ b.N←2 ⋄ mark←1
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
      N←4
      →⎕LC
0.25
after
gone 8
0.125
after
      )si
      mark
1
      ⍝ nothing left to destroy: the load goes on, and ⎕LX runs
      )LOAD lws
DIR/lws.vws saved TIME
loaded8
      mark
VALUE ERROR: Undefined name: mark
|      mark
|      ∧
      ⍝ destructors that succeed: the load is made after them
      keep.N←1
      )XLOAD lws
gone 1
1
after
DIR/lws.vws saved TIME
      ⍝ ⎕LOAD in a function: given up, the function stops on the ⎕LOAD line; run again, it loads
      ⎕FX 'f' 'c←⎕NEW DQ' '⎕LOAD ''lws''' '⎕←''not here'''
f
      f
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      N←5
      →⎕LC
0.2
after
gone 8
0.125
after
      )si
f[2]*
      →⎕LC
loaded8
      )si
      keep.N←1
      ⎕FX 'g' 'x←⎕NEW DQ ⋄ x.N←3' '⎕LOAD ''lws''' '⎕←''not here'''
g
      g
gone 3
0.3333333333
after
gone 1
1
after
loaded8
      ⎕OFF
gone 8
0.125
after
