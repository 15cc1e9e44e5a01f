#! -q MAXWS=32M
#in a fresh directory
#exit 3
      ⍝ a value of a mapped file too big to copy into the workspace
      bigv←3e6⍴0.5
      8667⌶1 'three'
      )CLEAR
clear ws
      z←'saved'
      )SAVE plain
plain.vws saved TIME
      8666⌶'three'
      c←bigv (1 2) ⋄ d←5
      ⍝ unmapping cannot copy it: all is left as it was
      8666⌶⎕NULL
WS FULL
|      8666⌶⎕NULL
|          ∧
      ⍴8659⌶⍬
1 2
      d (⍴⊃c)
5  3000000 
      ⍝ a load and the end give the file up without copying
      )LOAD plain
DIR/plain.vws saved TIME
      ⍴8659⌶⍬
0 2
      z
saved
      8666⌶'three'
      c←bigv (1 2)
      ⎕OFF 3
