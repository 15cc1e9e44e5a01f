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
      ⍝ a workspace is not saved while another thread runs; the session alone is
      )SAVE
Cannot perform operation with threads running.
      ⎕NEXISTS 'alpha.vws'
0
      )SAVE -onlyse sess
sess.vws saved TIME
      ⎕NEXISTS 'sess.vws'
1
      ⎕TPUT 99
99
      )CONTINUE
CONTINUE.vws saved TIME
