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
      ⍝ a traditional function suspended in another thread goes on in the new
      ⍝ definition too, its local names following the new header there
      ⎕FX 'r←f x;a' 'a←''local a''' 'r←÷x' 'r←r+1'
f
      a←'global a' ⋄ b←'global b'
      f&0
2
DOMAIN ERROR: Divide by zero
f[2] r←÷x
|       ∧
      a
local a
      )TID 0
was 2
      a
global a
      ⎕FX 'r←f x;b' 'b←10' 'r←÷x' 'r←r+b'
f
      a
global a
      b
global b
      )TID 2
was 0
      ⍝ the dropped local has its global value back, the new one is undefined
      a
global a
      b
VALUE ERROR: Undefined name: b
|      b
|      ∧
      x←4 ⋄ →1
10.25
      ⎕TNUMS
0
      a
global a
      b
global b
      ⍝ a pendent call in the other thread keeps the old code
      ⎕FX 'r←outer x' 'r←inner x' 'r←r+1'
outer
      ⎕FX 'r←inner x' 'r←÷x'
inner
      outer&0
3
DOMAIN ERROR: Divide by zero
inner[1] r←÷x
|           ∧
      )TID 0
was 3
      ⎕FX 'r←outer x' 'r←inner x' 'r←r+100'
warning pendent operation
outer
      ⎕FX 'r←inner x' 'r←x×2'
inner
      )TID 3
was 0
      →1
1
      ⎕TNUMS
0
