#! -q
      ⍝ 900: 1 when the innermost traditional function was called without a left argument
      ⎕FX 'r←{a}f w' 'r←900⌶⍬'
f
      (f 1) (0 f 1)
1 0
      ⍝ the caller's answer is back once a function it called has returned
      ⎕FX 'r←h w' 'r←900⌶⍬'
h
      ⎕FX 'r←a g w;x' 'x←h w' 'r←x,900⌶⍬'
g
      1 g 2
1 0
      ⎕FX 'r←{a}k w;x' 'x←1 g 2' 'r←x,900⌶⍬'
k
      (k 0) (0 k 0)
 1 0 1  1 0 0 
      ⍝ a dfn is not traditional: the function around it answers, and at the top nothing does
      ⎕FX 'r←{a}d w' 'r←{900⌶⍬}w'
d
      (d 0) (0 d 0)
1 0
      900⌶⍬
0
      ⍝ a traditional operator's derived function
      ⎕FX 'r←{a}(ff op)w' 'r←900⌶⍬'
op
      (+op 0) (0 +op 0)
1 0
      ⍝ a suspended function answers at the session
      ⎕FX 'r←{a}s w' 'r←÷w'
s
      ⎕FX 'r←a t w' 'r←s w'
t
      1 t 0
DOMAIN ERROR: Divide by zero
s[1] r←÷w
|       ∧
      900⌶⍬
1
      →
      900⌶⍬
0
      ⍝ compiled functions, called from compiled code, answer once an error has made them the executor's
      ⎕FX 'r←{a}s w' 'r←÷w'
s
      ⎕FX 'r←a u w' 'r←a s w'
u
      ⎕FX 'r←m w' 'r←÷w'
m
      ⎕FX 'r←a t w' 'r←m w'
t
      {⍴2(400⌶)⍵}¨'s' 'u' 'm' 't'
 0 4  0 4  0 4  0 4 
      1(400⌶)¨'s' 'u' 'm' 't'
1 1 1 1
      s 0
DOMAIN ERROR: Divide by zero
s[1] r←÷w
|       ∧
      900⌶⍬
1
      )RESET
      0 s 0
DOMAIN ERROR: Divide by zero
s[1] r←÷w
|       ∧
      900⌶⍬
0
      )RESET
      1 t 0
DOMAIN ERROR: Divide by zero
m[1] r←÷w
|       ∧
      900⌶⍬
1
      )RESET
      1 u 0
DOMAIN ERROR: Divide by zero
s[1] r←÷w
|       ∧
      900⌶⍬
0
      )RESET
