#! -q
#in a fresh directory
      ⍝ a loaded workspace's listener listens again on its own port; its connections are gone, and the sockets of the workspace it replaced are closed
      'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')
      'C'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' S.LocalPort) ('Style' 'Raw')
      P←S.LocalPort
      )SAVE tws
tws.vws saved TIME
      'Q'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ⋄ ⎕SE.Q←Q.LocalPort
      )LOAD tws
DIR/tws.vws saved TIME
      S.(CurrentState LocalAddr),P=S.LocalPort
 Listening  127.0.0.1  1
      C.(CurrentState Style SocketNumber)
 Closed  Raw  ¯1
      C.TCPSend 'x'
DOMAIN ERROR
|      C.TCPSend'x'
|      ∧
      'Y'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('LocalPort' ⎕SE.Q)
      Y.CurrentState
Listening
