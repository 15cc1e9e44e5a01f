#! -q WSPATH=.;sub;./;.;nowhere
#in a fresh directory
      ⍝ )LIB lists workspace files, each folder of WSPATH once; a name without extension ends in ".".
      )WSID ws1
was CLEAR WS
      )SAVE
ws1.vws saved TIME
      ⎕MKDIR 'sub' 'empty'
      ⍝ Only a file whose whole header reads as a workspace's counts.
      'short' ⎕NCREATE ¯1 ⋄ (39⍴¯86 3) ⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1
      'long' ⎕NCREATE ¯1 ⋄ (40⍴¯86 3) ⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1
      'sub/w2' ⎕NCOPY 'ws1.vws'
      )LIB
.
|        long.   ws1.vws 
sub
|        w2.     
      )LIB sub
w2.     
      )LIB empty
      )LIB nowhere
      ⍝ )DROP takes only a file whose whole header reads as a workspace's.
      )DROP short
ws not found
      ⍝ a pipe that nothing writes to is no workspace: the load, the copy and the listing do not wait for a writer
      )SH mkfifo pipe.vws
      )LOAD pipe
 is not a ws.
      )COPY pipe
 is not a ws.
      ⎕CY 'pipe'
DOMAIN ERROR: Not a workspace
|      ⎕CY'pipe'
|      ∧
      )LIB .
long.   ws1.vws 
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
