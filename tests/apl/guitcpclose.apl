#! -q
      ⍝ a listener without a TCPAccept callback takes no connection: its default processing closes it, and the client sees the close
      'L'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')
      'K'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' L.LocalPort) ('Event' ('TCPConnect' 1) ('TCPClose' 1))
      2↑⎕DQ'K'
 #.K  TCPConnect 
      2↑⎕DQ'K'
 #.K  TCPClose 
      ⍝ returned by ⎕DQ, the close had no default processing: the object stays, closed, and sends nothing
      K.CurrentState
Closed
      K.TCPSend 'late'
DOMAIN ERROR
|      K.TCPSend'late'
|      ∧
      ⍝ with its default processing a closed socket goes, and so does its name
      'J'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' L.LocalPort)
      r←⎕DQ'J'
      ⎕NC'J'
0
      ⍝ a refused connection: TCPError carries the system's error code, and by default the object goes
      P←L.LocalPort ⋄ ⎕EX'L'
      'R'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' P) ('Event' 'TCPError' 1)
      m←⎕DQ'R'
      (2⊃m),0<3⊃m
TCPError 1
      R.CurrentState
Closed
      'E'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' P)
      r←⎕DQ'E'
      ⎕NC'E'
0
