#! -q
      ⍝ no error yet: an empty vector
      ⍴⎕DM
0
      ⍝ a session line: the line after five blanks, the caret under the error
      2÷0
DOMAIN ERROR: Divide by zero
|      2÷0
|       ∧
      ⎕DM≡'DOMAIN ERROR' '      2÷0' '       ∧'
1
      ⍝ in a function: its name and line number before the line
      ⎕FX 'r←f x' 'r←1' 'r←r÷x'
f
      f 0
DOMAIN ERROR: Divide by zero
f[2] r←r÷x
|        ∧
      ⎕DM≡'DOMAIN ERROR' 'f[2] r←r÷x' '        ∧'
1
      →
      ⍝ a dfn inside a function is shown at the function's line
      ⎕FX 'r←g' 'r←{÷⍵}0'
g
      g
DOMAIN ERROR: Divide by zero
g[1] r←{÷⍵}0
|        ∧
      2⊃⎕DM
g[1] r←{÷⍵}0
      →
      ⍝ inside an execute the message has ⍎ before it
      ⍎'1÷0'
⍎DOMAIN ERROR: Divide by zero
|      1÷0
|       ∧
      ⊃⎕DM
⍎DOMAIN ERROR
      ⍝ a signalled message stands for the error's text
      'Custom' ⎕SIGNAL 500
Custom
|      'Custom'⎕SIGNAL 500
|              ∧
      ⊃⎕DM
Custom
      ⍝ ⎕OR of a dfn carries the name it was taken from
      d←{⍵+1}
      ⎕NR ⎕OR 'd'
 d←{⍵+1} 
      ⎕FX ⎕OR 'd'
d
