#! -q MAXWS=32M
#in a fresh directory
#exit 3
      ⍝ a value of a mapped file too big to copy into the workspace
      bigv←3e6⍴0.5
      8667⌶1 'three'
      )CLEAR
clear ws
      w←7 8
      8667⌶2 'other'
      )CLEAR
clear ws
      z←'saved'
      )SAVE plain
plain.vws saved TIME
      8666⌶'three'
      c←bigv (1 2) ⋄ d←5
      ⍝ a new mapping cannot copy all that is still used: the old file
      ⍝ stays, and so do the names that depend on it alone
      g←bigv (3 4) ⋄ e←,⊂bigv ⋄ f←bigv
      8666⌶'other'
WS FULL
|      8666⌶'other'
|          ∧
      (⊃8659⌶⍬) (⎕NC 'bigv' 'e' 'f' 'w') (⍴⊃e) (⍴f) (⍴⊃g)
1  2.1 2.1 2.1 0  3000000  3000000  3000000 
      ⎕EX 'g'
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
      ⍝ with room a new file replaces the old one, and those names go
      8666⌶'three'
      e←,⊂bigv ⋄ f←bigv
      8666⌶'other'
      (⊃8659⌶⍬) (⎕NC 'bigv' 'e' 'f' 'w') w
2  0 0 0 2.1  7 8 
      8666⌶'three'
      c←bigv (1 2)
      ⎕OFF 3
