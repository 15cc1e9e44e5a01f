#! -q TIMESLICE=0
      ⍝ a re-fix moves a dfn suspended in another thread to the new code too
      ⎕FX 'm←{' 'a←⍵+1' 'b←a' '÷⍵' '}'
m
      m&0
1
DOMAIN ERROR: Divide by zero
m[3] ÷⍵
     ∧
      ⎕TID
1
      ⎕LC
3
      )TID 0
was 1
      ⎕LC

      ⎕FX 'm←{' '÷⍵' '}'
m
      )TID 1
was 0
      ⎕LC
2
      →
      ⎕TNUMS
0
