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
      ⍝ :EndWhile, :EndRepeat and :Else alone on their lines go round without the run loop
      ⎕FX 'r←wloop n' 'r←0' ':While r<n' ':If 0=2|r' 'r←r+1' ':Else' 'r←r+2' ':EndIf' ':EndWhile'
wloop
      wloop 30000
30001
      wloop 7
7
      ⎕FX 'r←rloop n' 'r←0' ':Repeat' 'r←r+1' ':If r≥n' ':Leave' ':EndIf' ':EndRepeat'
rloop
      rloop 30000
30000
