#! -q
      ⍝ a suspended call goes on in the new definition
      ⎕FX 'r←f x;a' 'a←''local a''' 'r←÷x' 'r←r+1'
f
      a←'global a' ⋄ b←'global b'
      f 0
DOMAIN ERROR: Divide by zero
f[2] r←÷x
|       ∧
      a
local a
      ⎕FX 'r←f x;b' 'b←10' 'r←÷x' 'r←r+b'
f
      ⍝ the dropped local has its global value back at once
      a
global a
      ⍝ the new local is undefined in the suspended call
      b
VALUE ERROR: Undefined name: b
|      b
|      ∧
      x←4 ⋄ →1
10.25
      ⍝ and its global value is back when the call ends
      b
global b
      ⍝ a name both headers localise keeps what the call saved
      ⎕FX 'r←k x;a' 'a←''local a''' 'r←÷x'
k
      k 0
DOMAIN ERROR: Divide by zero
k[2] r←÷x
|       ∧
      ⎕FX 'r←k x;a;L' 'r←÷x' 'L:r←a'
k
      a
local a
      L
2
      x←1 ⋄ →2
local a
      a
global a
      ⍝ a new result name is the one the call returns
      ⎕FX 'r←m x' 'r←÷x'
m
      m 0
DOMAIN ERROR: Divide by zero
m[1] r←÷x
|       ∧
      ⎕FX 'z←m x' 'z←x×10'
m
      x←3 ⋄ →1
30
      ⍝ a pendent call keeps the old code
      ⎕FX 'r←outer x' 'r←inner x' 'r←r+1'
outer
      ⎕FX 'r←inner x' 'r←÷x'
inner
      outer 0
DOMAIN ERROR: Divide by zero
inner[1] r←÷x
|           ∧
      ⎕FX 'r←outer x' 'r←inner x' 'r←r+100'
warning pendent operation
outer
      x←1 ⋄ →1
2
      ⍝ recursion: the suspended call is switched, its pendent caller is not
      ⎕FX 'r←rec n' '→(n=0)/3' 'r←rec n-1 ⋄ →0' 'r←÷0'
rec
      rec 1
DOMAIN ERROR: Divide by zero
rec[3] r←÷0
|         ∧
      ⎕FX 'r←rec n' '→(n=0)/3' 'r←100+rec n-1 ⋄ →0' 'r←42'
warning pendent operation
rec
      →3
42
      ⍝ a name a newer call localised: the suspended call's value lives in that call's entry
      c←'global c'
      ⎕FX 'r←p x' 'r←÷x'
p
      ⎕FX 'r←q x;c' 'c←''qc''' 'r←÷x'
q
      p 0
DOMAIN ERROR: Divide by zero
p[1] r←÷x
|       ∧
      q 0
DOMAIN ERROR: Divide by zero
q[2] r←÷x
|       ∧
      c
qc
      ⎕FX 'r←p x;c' 'r←÷x'
p
      c
qc
      x←1 ⋄ →1
1
      c
VALUE ERROR: Undefined name: c
|      c
|      ∧
      x←1 ⋄ →1
1
      c
global c
