#! -q TIMESLICE=0
      ⎕FX 'selfhold' ':Hold ''A''' ':Hold ''A''' '1' ':EndHold' ':EndHold'
selfhold
      selfhold
DEADLOCK
selfhold[2] :Hold 'A'
|            ∧
      )HOLDS
A:      0
      →
      )HOLDS
      ⎕FX 'r←holdelse' ':Hold ''A''' 'r←''got''' ':Else' 'r←''else''' ':EndHold'
holdelse
      ⎕FX 'r←holdwait' ':Hold ''A''' 'r←''waited''' ':EndHold'
holdwait
      ⎕FX 'keep x;i' ':Hold ''A''' ':For i :In ⍳5' ':EndFor' ':EndHold'
keep
      ⎕FX 'r←try' 'keep&0' 'r←⊂holdelse' 'r,←⊂holdwait' 'r,←⊂holdelse'
try
      try
1
 else  waited  got 
      )HOLDS
      ⎕FX 'r←two' ':Hold ''A'' ''B''' 'r←''two''' ':EndHold'
two
      two
two
      )HOLDS
      ⎕FX 'r←bad' ':Hold ''A''' 'r←÷0' ':EndHold'
bad
      bad
DOMAIN ERROR: Divide by zero
bad[2] r←÷0
|         ∧
      )HOLDS
A:      0
      →
      )HOLDS
      ⎕FX 'r←num' ':Hold 1' 'r←1' ':EndHold'
num
      num
DOMAIN ERROR
num[1] :Hold 1
|       ∧
      →
      a←b←0
      ⎕FX 'first x' ':Hold ''C''' 'a←1' ':While ~b' ':EndWhile' ':Hold ''D''' '⎕←''first has both''' ':EndHold' ':EndHold'
first
      ⎕FX 'second x' ':Hold ''D''' 'b←1' ':While ~a' ':EndWhile' ':Hold ''C''' '⎕←''second has both''' ':EndHold' ':EndHold'
second
      first&0 ⋄ second&0
2
3
DEADLOCK
first[5] :Hold 'D'
|         ∧
      )HOLDS
C:      2       3
D:      3
      ⍝ the session is with the thread that the error stopped; clearing it lets the token go
      ⎕TID
2
      →
second has both
      )HOLDS
      ⎕TID
0
