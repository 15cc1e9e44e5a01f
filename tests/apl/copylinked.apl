#! -q
#in a fresh directory
      ⍝ a class fixed from a file copies out of a saved workspace from the
      ⍝ file's lines, its nested class with it
      (⊂':Class fc' ':Field Public Shared k←11' ':Class Inner' ':Access Public' ':Field Public Shared z←5' ':EndClass' '∇r←m' ':Access Public Shared' 'r←k,Inner.z' '∇' ':EndClass')⎕NPUT'fc.aplc'
      ⎕FIX'file://fc.aplc' ⋄ fc.k←3 ⋄ fc.Inner.z←4 ⋄ j←⎕NEW fc.Inner
      )SAVE lnk
lnk.vws saved TIME
      )CLEAR
clear ws
      'fc' 'j'⎕CY'lnk'
Read content from "fc.aplc"
      fc.m
3 4
      (⊃⊃⎕CLASS j)≡fc.Inner
1
      ⍝ a class whose link is dropped keeps its lines: its source, and the
      ⍝ copies made from it, no longer need the file
      )CLEAR
clear ws
      ⎕FIX'file://fc.aplc' ⋄ fc.k←3 ⋄ j←⎕NEW fc.Inner
      5178⌶fc
Read content from "fc.aplc"
1
      5178⌶fc
0
      ⍴⎕SRC fc
11
      ⍴⎕SRC fc.Inner
Read content from "fc.aplc"
4
      ⎕NDELETE'fc.aplc'
      ⍴⎕SRC fc
11
      )SAVE nolnk
nolnk.vws saved TIME
      )CLEAR
clear ws
      )COPY nolnk
DIR/nolnk.vws saved TIME
      fc.m
3 5
      (⊃⊃⎕CLASS j)≡fc.Inner
1
      ⍝ the nested class's link dropped alone: it keeps its own lines
      )CLEAR
clear ws
      (⊂':Class fc' ':Class Inner' ':Access Public' ':Field Public Shared z←5' ':EndClass' ':EndClass')⎕NPUT'fc.aplc'
      ⎕FIX'file://fc.aplc'
      5178⌶fc.Inner
Read content from "fc.aplc"
1
      ↑⎕SRC fc.Inner
:Class Inner            
:Access Public          
:Field Public Shared z←5
:EndClass               
      (⊂':Class fc' ':EndClass')⎕NPUT'fc.aplc' 1
      ↑⎕SRC fc.Inner
:Class Inner            
:Access Public          
:Field Public Shared z←5
:EndClass               
