#! -q
      ⍝ A TCPSocket without a remote address listens, on a port the system picks when none is given
      'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')
      'S'⎕WG'CurrentState' 'LocalAddr' 'SocketType' 'Style'
 Listening  127.0.0.1  Stream  Char 
      0<S.LocalPort
1
      S.(RemoteAddr RemotePort)
   0
      ⍝ one with a remote address and port connects
      'C'⎕WC'TCPSocket' ('RemoteAddr' '127.0.0.1') ('RemotePort' S.LocalPort) ('Style' 'Raw')
      C.Style
Raw
      (⊂C.CurrentState)∊'Connecting' 'Connected'
1
      ⍝ what is refused: addresses that are no dotted IPv4 ones, ports beyond 16 bits, an unknown Style
      'X'⎕WC'TCPSocket' ('RemoteAddr' 'example.org') ('RemotePort' 80)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'X'⎕WC'TCPSocket'('RemoteAddr' 'example.org')('RemotePort' 80)
|         ∧
      'X'⎕WC'TCPSocket' ('LocalAddr' '1234567890.1234567')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'X'⎕WC'TCPSocket'('LocalAddr' '1234567890.1234567')
|         ∧
      'X'⎕WC'TCPSocket' ('LocalPort' 65536)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'X'⎕WC'TCPSocket'('LocalPort' 65536)
|         ∧
      'X'⎕WC'TCPSocket' ('LocalPort' ¯1)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'X'⎕WC'TCPSocket'('LocalPort' ¯1)
|         ∧
      'X'⎕WC'TCPSocket' ('Style' 'APL')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'X'⎕WC'TCPSocket'('Style' 'APL')
|         ∧
      ⍝ a connection is taken over only by the number a TCPAccept reported
      'X'⎕WC'TCPSocket' ('SocketNumber' (S.SocketNumber))
DOMAIN ERROR
|      'X'⎕WC'TCPSocket'('SocketNumber'(S.SocketNumber))
|         ∧
      ⍝ an address of no interface of this host cannot be listened on
      'X'⎕WC'TCPSocket' ('LocalAddr' '192.0.2.1')
DOMAIN ERROR
|      'X'⎕WC'TCPSocket'('LocalAddr' '192.0.2.1')
|         ∧
      ⎕NC'X'
0
      ⍝ a port in use cannot be listened on
      'Y'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1') ('LocalPort' S.LocalPort)
DOMAIN ERROR
|      'Y'⎕WC'TCPSocket'('LocalAddr' '127.0.0.1')('LocalPort'S.LocalPort)
|         ∧
      ⎕EX¨'S' 'C'
      ⎕WN'#'

