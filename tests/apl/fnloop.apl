#! -q
#no relocation stress
      ⍝ loops whose lines hold only keywords run in constant machine stack
      ⎕FX 'r←empty n;i' 'r←0' ':For i :In ⍳n' ':EndFor' 'r←i'
empty
      empty 50000
50000
      ⎕FX 'r←nested n;i;j' 'r←0' ':For i :In ⍳n' ':For j :In 1 2' ':If j=3' ':EndIf' ':EndFor' ':EndFor' 'r←i+j'
nested
      nested 20000
20002
