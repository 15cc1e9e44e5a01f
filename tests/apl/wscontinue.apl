#! -q
#in a fresh directory
      )WSID alpha
was CLEAR WS
      v←42
      t←{⎕TGET 99}&0
      )CONTINUE
Cannot perform operation with threads running.
 From
      ⎕WSID
alpha
      ⎕TPUT 99
99
      )CONTINUE
CONTINUE.vws saved TIME
