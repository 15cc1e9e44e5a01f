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
