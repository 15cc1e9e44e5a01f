#! -q
      ⍝ two sockets on loopback talk through ⎕DQ, ⎕NQ and member calls
      'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('Event' 'TCPAccept' 1)
      'C'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' (S.LocalPort)) ('Event' ('TCPConnect' 1)('TCPRecv' 1))
      m←⎕DQ'S'
      2↑m
 #.S  TCPAccept 
      ⍝ TCPAccept's third item is the accepted connection's number
      'A'⎕WC'TCPSocket' ('SocketNumber' (3⊃m)) ('Event' 'TCPRecv' 1)
      2↑⎕DQ'C'
 #.C  TCPConnect 
      ⎕←2⎕NQ'A' 'TCPSend' 'hello'
1
      3↑⎕DQ'C'
 #.C  TCPRecv  hello 
      ⍝ a member call: the method's message is the argument's
      A.TCPSend 'méthode ⍺'
      3↑⎕DQ'C'
 #.C  TCPRecv  méthode ⍺ 
      ⍝ the member call's message is checked as ⎕NQ 2 checks it
      C.TCPSend 'abc' 1 2 3
LENGTH ERROR: Wrong number of arguments to TCPSend.
|      C.TCPSend'abc' 1 2 3
|      ∧
      ⎕←C.TCPSend 'hi'
1
      3↑⎕DQ'A'
 #.A  TCPRecv  hi 
      'S' 'C' 'A'⎕WG¨⊂'CurrentState'
 Listening  Connected  Connected 
