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
      ⍝ a dfn fixed over lines stops at its error: session lines run in its
      ⍝ context (its local a), and a re-fix moves it to the new code at the line it reached
      ⎕FX 'm←{' 'a←⍵+1' 'b←a' '÷⍵' '}'
m
      m 0
DOMAIN ERROR: Divide by zero
m[3] ÷⍵
     ∧
      a
1
      ⎕LC
3
      ⎕FX 'm←{' 'z←⍵+2' 'y←z' '1÷⍵' '2÷⍵' '}'
m
      ⎕LC
3
      ⍝ new code with fewer lines: the last one
      ⎕FX 'm←{' '÷⍵' '}'
m
      ⎕LC
2
      →
      a
global a
      ⍝ a pendent dfn keeps its code, with a warning
      ⎕FX 'o←{' '⍵+p ⍵' '}'
o
      ⎕FX 'p←{' '÷⍵' '}'
p
      o 0
DOMAIN ERROR: Divide by zero
p[1] ÷⍵
     ∧
      ⎕FX 'o←{' '⍵×p ⍵' '}'
warning pendent operation
o
      ⎕LC
1 1
      →
      ⍝ a dfn fixed on one line reports its line 0
      ⎕FX ,⊂'g←{⍺×÷⍵}'
g
      2 g 0
DOMAIN ERROR: Divide by zero
g[0] g←{⍺×÷⍵}
|          ∧
      ⍝ other names of a re-fixed function and the functions derived from it follow it
      ⎕FX 'r←inc x' 'r←x+1'
inc
      same←inc ⋄ each←inc¨ ⋄ twice←inc inc
      )ns rn
#.rn
      rn.inc←inc ⋄ bound←rn.inc
      ⎕FX 'r←inc x' 'r←x+100'
inc
      same 1
101
      each 1 2
101 102
      twice 0
200
      ⍝ the namespace's own name held the same definition
      bound 5
105
      ⎕NR 'same'
 r←inc x  r←x+100 
