#! -q
#exit 3
      ⍝ ⎕OFF called in a function: a destructor fails and is resumed, the exit is given up and the function stops on the line that called ⎕OFF, as after an error there
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '⎕←''after''' '∇' ':EndClass'
      ⎕FX 'f' 'a←⎕NEW DQ' '⎕←1' '⎕OFF 3' '⎕←2'
f
      f
1
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )si
Gone[3]*
f[3]
      N←4
      →⎕LC
0.25
after
      )si
f[3]*
      ⎕LC
3
      ⍝ )RESET takes it away; the next failure, through a dfn's statement in the function, stops the function where it called the dfn
      )reset
      )si
      g←{⎕←⍵ ⋄ ⎕OFF 3}
      ⎕FX 'h' 'b←⎕NEW DQ' 'g 5' '⎕←''not here'''
h
      h
5
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      N←2
      →⎕LC
0.5
after
      )si
h[2]*
      ⍝ resumed, the line runs again: ⎕OFF finds nothing left to destroy and ends the session
      →⎕LC
5
