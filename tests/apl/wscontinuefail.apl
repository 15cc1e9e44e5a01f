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
