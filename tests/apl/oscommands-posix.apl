#! -q
#in a fresh directory
      )WSID ws1
was CLEAR WS
      )SAVE
ws1.vws saved TIME
      ⍝ a pipe that nothing writes to is no workspace: the load, the copy and the listing do not wait for a writer
      )SH mkfifo pipe.vws
      )LOAD pipe
DIR/pipe.vws is not a ws.
      )COPY pipe
DIR/pipe.vws is not a ws.
      ⎕CY 'pipe'
DOMAIN ERROR: Not a workspace
|      ⎕CY'pipe'
|      ∧
      )LIB .
ws1.vws 
      )SH rm pipe.vws
      ⍝ )SH and )CMD run a command with its output on the session.
      )SH echo one; echo two
one
two
      )CMD echo three
three
      )SH exit 3
      )SH nosuchcommand_x 2>/dev/null
Command interpreter failed to execute command
