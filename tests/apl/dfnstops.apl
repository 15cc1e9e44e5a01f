#! -q
      ⍝ ⎕STOP on a dfn fixed from lines: set, read back, acted on
      ⎕FX 'dd←{' 'a←⍵+1' 'b←a×10' 'b+a' '}'
dd
      z←2 3 ⎕STOP 'dd' ⋄ z
2 3
      ⎕STOP 'dd'
2 3
      dd 1

dd[2]
      )SI
dd[2]*
      a
2
      ⍝ resumed, it runs the stopped line and stops at the next
      →⎕LC[1]

dd[3]
      →⎕LC[1]
22
      )SI
      ⍝ a branch to a line with a stop runs that line
      dd 1

dd[2]
      →2

dd[3]
      →3
22
      ⍝ called from a function: two lines in )SI
      ⎕FX 'r←caller w' 'x←w' 'r←dd x'
caller
      3 ⎕STOP 'dd'
      caller 5

dd[3]
      )SI
dd[3]*
caller[2]
      →⎕LC[1]
66
      ⍝ only ⎕STOP: trace and monitor marks are not kept on a dfn
      ⍴1 ⎕TRACE 'dd'
0
      ⍴⎕MONITOR 'dd'
0 5
      ⎕STOP 'dd'
3
      ⍝ lines outside the dfn are ignored; ⍬ clears every stop
      5 9 ¯1 ⎕STOP 'dd'
      ⎕STOP 'dd'

      dd 1
22
      1 ⎕STOP 'dd'
      ⍬ ⎕STOP 'dd'
      ⎕STOP 'dd'

      dd 1
22
      ⍝ a copy of the dfn keeps the stops it had when copied; setting them again leaves the copy alone
      2 ⎕STOP 'dd'
      ee←dd
      ⍬ ⎕STOP 'dd'
      dd 1
22
      ee 1

dd[2]
      )RESET
      ⍝ a one-line dfn has no lines to stop at
      d1←{⍵+1}
      ⍴1 ⎕STOP 'd1'
0
      ⍝ a dfn under another name takes stops of its own, the first name's stay as they were
      gg←dd
      2 3 ⎕STOP 'gg'
      ⎕STOP 'gg'
2 3
      ⎕STOP 'dd'

      gg 1

dd[2]
      )SI
dd[2]*
      →⎕LC[1]

dd[3]
      →⎕LC[1]
22
      dd 1
22
      ⍬ ⎕STOP 'gg'
      gg 1
22
      ⍝ a dfn written over lines of a traditional function stops at that function's stops
      ⎕FX 'r←tf w' 'x←1' 'r←{' 'a←⍵+x' 'a×2' '}w'
tf
      4 ⎕STOP 'tf'
      tf 3

tf[4]
      )SI
{}[4]*
tf[2]
      a
4
      →⎕LC[1]
8
      ⍝ a stop on the function's own line stops there, before the dfn is made
      2 ⎕STOP 'tf'
      tf 3

tf[2]
      )SI
tf[2]*
      →⎕LC[1]
8
      ⍝ cleared, the dfns written there run through
      ⍬ ⎕STOP 'tf'
      tf 3
8
