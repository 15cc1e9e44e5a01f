#! -q
#in a fresh directory
      )WSID alpha
was CLEAR WS
      ⎕SH 'echo junk > CONTINUE.vws'
      )CONTINUE
Can't save over non-workspace.
      ⎕WSID
alpha
      1+1
2
      ⍝ from a clear workspace, which stays clear: no save takes CLEAR WS for a name
      )CLEAR
clear ws
      )CONTINUE
Can't save over non-workspace.
      )WSID
is CLEAR WS
      )SAVE
Not saved, this ws is CLEAR WS
