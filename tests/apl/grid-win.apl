#! -q
#in a fresh directory
      ⍝ A Grid on a form is made and keeps its Values, also after a save and a load
      V←2 3⍴⍳6
      'F'⎕WC'Form'('Visible' 0)
      'F.G'⎕WC'Grid'('Values'V)('Posn' 0 0)('Size' 100 200)
      'F.G'⎕WG'Values'
1 2 3
4 5 6
      ⎕WN'F'
 F.G 
      'F.G'⎕WG'ClipCells'
1
      )SAVE gridws
gridws.vws saved TIME
      )CLEAR
clear ws
      )LOAD gridws
DIR/gridws.vws saved TIME
      'F.G'⎕WG'Values'
1 2 3
4 5 6
      ⍝ A selection set before the Values shrank below it does not cost the loaded grid its cells
      'F.G'⎕WS'SelItems'((2 1)(2 3))
      'F.G'⎕WS'Values'(1 3⍴7 8 9)
      )SAVE gridws
gridws.vws saved TIME
      )CLEAR
clear ws
      )LOAD gridws
DIR/gridws.vws saved TIME
      'F.G'⎕WG'Values'
7 8 9
      ⎕WN'F'
 F.G 
