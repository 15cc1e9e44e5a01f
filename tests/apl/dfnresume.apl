#! -q
      ⍝ → resumes a suspended dfn at a line of its definition
      d←0
      ⎕FX 'r←m w' 'r←{' 'a←⍵+1' 'b←a×10' 'b÷d' '}w'
m
      m 1
DOMAIN ERROR: Divide by zero
m[4] b÷d
|      ∧
      ⎕LC
4 1
      d←4
      →⎕LC[1]
5
      d←0
      m 1
DOMAIN ERROR: Divide by zero
m[4] b÷d
|      ∧
      a←100 ⋄ d←10
      →3
100
      ⎕SI

      ⍝ line 0 and a line beyond the dfn's last statement
      d←0
      m 1
DOMAIN ERROR: Divide by zero
m[4] b÷d
|      ∧
      →9
DOMAIN ERROR
|      →9
|      ∧
      →0
DOMAIN ERROR
|      →0
|      ∧
      d←5
      →4
4
      ⍝ → on a dfn that is not suspended
      {→1}0
SYNTAX ERROR
|      {→1}0
|       ∧
