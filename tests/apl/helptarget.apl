#! -q QUORELHELPDIR=/help/
      ⍝ 911⌶: the page help would show for a word, no window opened
      ⎕PW←200
      911⌶'⍴'
/help/quorel.chm::/Language/Symbols/Rho.htm
      911⌶,'⍴'
/help/quorel.chm::/Language/Symbols/Rho.htm
      ⍝ system names, any case, and the characters given as ⎕Unnnn
      911⌶'⎕io'
/help/quorel.chm::/Language/System Functions/IO.htm
      911⌶'⎕NQ'
/help/quorel.chm::/Language/System Functions/NQ.htm
      911⌶'⎕u2286'
/help/quorel.chm::/Language/Symbols/Left Shoe Underbar.htm
      911⌶'⎕U2378'
/help/quorel.chm::/Language/Symbols/Iota Underbar.htm
      911⌶'⎕nosuch'

      ⍝ control words: their help topic
      911⌶':andif'
/help/quorel.chm::/Language/Control Structures/If.htm
      911⌶':Else'
/help/quorel.chm::/Language/Control Structures/Control Structures Summary.htm
      911⌶':nosuch'

      ⍝ system commands by their stored name; one not in the table shows nothing
      911⌶')load'
/help/quorel.chm::/Language/System Commands/LOAD.htm
      911⌶')nosuch'

      ⍝ single characters: a page, or nothing
      911⌶'.'
/help/quorel.chm::/Language/Symbols/Dot.htm
      911⌶'⌸'
/help/quorel.chm::/Language/Primitive Operators/Key.htm
      911⌶'a'

      ⍝ GUI names, case as written; a dotted word by its last part; "on" before an event
      911⌶'Form'
/help/quorel.chm::/GUI/Objects/Form.htm
      911⌶'form'

      911⌶'a.Caption'
/help/quorel.chm::/GUI/Properties/Caption.htm
      911⌶'onMouseDown'
/help/quorel.chm::/GUI/MethodOrEvents/MouseDown.htm
      ⍝ an unknown word with no external address, a user command with no help file
      911⌶'zzzq'

      911⌶']box'

      ⍴911⌶''
0
      ⍝ bad arguments
      911⌶1 2
DOMAIN ERROR: Invalid right argument
|      911⌶1 2
|         ∧
      'a'(911⌶)'b'
SYNTAX ERROR: The function does not take a left argument
|      'a'(911⌶)'b'
|         ∧
