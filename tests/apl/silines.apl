#! -q
      ⍝ )SI: a dfn suspended in a function lists as two lines, the dfn's then
      ⍝ the function's; an anonymous dfn shows as {}
      d←0
      ⎕FX 'r←m w' 'r←{' 'a←⍵+1' 'b←a×10' 'b÷d' '}w'
m
      m 1
DOMAIN ERROR: Divide by zero
m[4] b÷d
|      ∧
      )SI
{}[4]*
m[1]
      ⎕SI
 m  m 
      )RESET
      ⎕FX 'dd←{' 'a←⍵+1' 'b←a×10' 'b÷d' '}'
dd
      ⎕FX 'r←n w' 'x←1' 'r←dd w'
n
      n 1
DOMAIN ERROR: Divide by zero
dd[3] b÷d
|       ∧
      )SI
dd[3]*
n[2]
      ⍝ a one-line dfn that fails suspends its caller
      ⎕FX 'r←k w' 'r←{1 2+⍵}w'
k
      k 1 2 3
LENGTH ERROR: Mismatched left and right argument shapes
k[1] r←{1 2+⍵}w
|           ∧
      )SI
k[1]*
dd[3]*
n[2]
      )SINL
k[1]*   w       r
dd[3]*
n[2]    w       r
      )RESET
      )SI
