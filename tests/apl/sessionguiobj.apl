#! -q
#in a fresh directory
      ⍝ a GUI object held in the session namespace stops no clear, load or session save: the session's other names stay as they were
      '⎕SE.s'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ⋄ ⎕SE.v←42 ⋄ ⎕SE.sub←⎕NS'' ⋄ ⎕SE.sub.w←'kept'
      ⎕SE.⎕NC 's' 'v' 'sub'
9.2 2.1 9.1
      )CLEAR
clear ws
      ⎕SE.v ⎕SE.sub.w
42  kept 
      '⎕SE.s'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ⋄ ws←'the workspace'
      )SAVE one
one.vws saved TIME
      ⍝ the workspace saved without the session leaves the session's socket open: its port is still taken
      'Y'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('LocalPort' ⎕SE.s.LocalPort)
DOMAIN ERROR
|      'Y'⎕WC'TCPSocket'('LocalAddr' '127.0.0.1')('LocalPort'⎕SE.s.LocalPort)
|         ∧
      ⎕SE.v←43
      )LOAD one
DIR/one.vws saved TIME
      ws ⎕SE.v ⎕SE.sub.w
 the workspace  43  kept 
      '⎕SE.s'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')
      )SAVE -onlyse sess
sess.vws saved TIME
      ⍝ the session saved is the one in place, its object left where it is
      ⎕SE.s.CurrentState
Listening
      ⎕SE.v←0
      )LOAD sess
DIR/sess.vws is not a ws.
      ⎕SE.v
0
