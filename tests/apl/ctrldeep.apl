#! -q
      ⍝ long structures: 60000 dfn guards on one line, 30000 :ElseIf lines, their classes
      ∪¨200⌶'f' ('{',(60000⍴'1:'),'}')
 21  146 5 147 149 
      c←200⌶(⊂'f'),(⊂':If 1'),(30000⍴⊂':ElseIf 1'),⊂':EndIf'
      (⍴c),∪∊1↓c
30003 119 3 5 122 124
      ⎕FX (⊂'r←f'),(⊂':If 0'),(3000⍴⊂':ElseIf 0'),':ElseIf 1' 'r←2' ':EndIf'
f
      f
2
      ⍝ nesting: 256 levels match, a 257th level and all around it are mismatched
      z←{(⍵⍴'{'),⍵⍴'}'}
      ∪¨200⌶'f' (z 256)
 21  146 149 
      ∪¨200⌶'f' (z 257)
 21  214 217 
      ∪¨200⌶'f' (z 30000)
 21  214 217 
      d←{(⍵⍴'{'),'⍵',(∊(⍵-1)⍴⊂'}⍵'),'}'}
      ⍎(d 256),' 7'
7
      {0::⊃⎕DM ⋄ ⍎(d ⍵),' 7'}¨257 3000
 ⍎SYNTAX ERROR  ⍎SYNTAX ERROR 
      ⎕FX (⊂'r←f'),(256⍴⊂':If 1'),(⊂'r←1'),(256⍴⊂':EndIf')
f
      f
1
      ⎕FX (⊂'r←f'),(257⍴⊂':If 1'),(⊂'r←1'),(257⍴⊂':EndIf')
f
      f
SYNTAX ERROR
f[1] :If 1
|     ∧
