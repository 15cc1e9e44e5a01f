#! -q
      ⍝ an error in a compiled function stops it on the line of the error, with its locals and system variables as they were
      ⎕FX 'r←d2 x;y' 'y←x+1' 'r←÷x' 'r←r+y'
d2
      ⍴2(400⌶)'d2'
0 4
      d2 0
DOMAIN ERROR: Divide by zero
d2[2] r←÷x
|        ∧
      )SI
d2[2]*
      x y
0 1
      ⎕LC
2
      x←4
      →⎕LC
1.25
      )SI
      ⍝ a caller with locals is compiled with them bound by name; the compiled function it called stops on its own
      ⎕FX 'r←outer x' 'r←1+d2 x'
outer
      ⍴2(400⌶)'outer'
0 4
      outer 0
DOMAIN ERROR: Divide by zero
d2[2] r←÷x
|        ∧
      )SI
d2[2]*
outer[1]
      x←4
      →⎕LC
2.25
      outer 0
DOMAIN ERROR: Divide by zero
d2[2] r←÷x
|        ∧
      )RESET
      )SI
      ⍝ the value of a system variable it localised stays while it is stopped and goes with the reset
      ⎕FX 'r←io x;⎕IO' '⎕IO←0' 'r←(⍳3)[x]'
io
      ⍴2(400⌶)'io'
0 4
      io 5
INDEX ERROR
io[2] r←(⍳3)[x]
|            ∧
      ⎕IO
0
      )RESET
      ⎕IO
1
      ⍝ a branch from the session goes on from the tokens
      ⎕FX 'r←sq x;i' 'r←⍬' 'i←0' 'L:i←i+1' 'r←r,i÷x-i' '→(i<4)/L'
sq
      ⍴2(400⌶)'sq'
0 4
      sq 2
DOMAIN ERROR: Divide by zero
sq[4] r←r,i÷x-i
|           ∧
      )SI
sq[4]*
      i x
2 2
      x←10
      →4
1 0.25 0.4285714286 0.6666666667
      )SI
      ⍝ an error of a multiple assignment stops on its line
      ⎕FX 'r←ma x;a;b' 'r←0' '(a b)←x' 'r←a+b'
ma
      ⍴2(400⌶)'ma'
0 4
      ma 1 2 3
LENGTH ERROR
ma[2] (a b)←x
|           ∧
      )SI
ma[2]*
      x←3 4
      →⎕LC
7
      ⍝ an error in a compiled dfn is placed in it, as its tokens place it; a dfn of one line is not stopped: its caller is, at the call
      dv←{÷⍵}
      ⍴2(400⌶)'dv'
0 4
      dv 0
DOMAIN ERROR: Divide by zero
|      dv←{÷⍵}
|          ∧
      )SI
      ⎕FX 'r←cd x' 'r←2×dv x'
cd
      ⍴2(400⌶)'cd'
0 4
      cd 0
DOMAIN ERROR: Divide by zero
|      dv←{÷⍵}
|          ∧
      )SI
cd[1]*
      ⎕DM
 DOMAIN ERROR        dv←{÷⍵}            ∧ 
      x←0.5
      →⎕LC
4
      ⍝ in a compiled dfn that a compiled dfn called; a trap and an error guard of callers catch it
      dn←{1+dv ⍵}
      ⍴2(400⌶)'dn'
0 4
      dn 0
DOMAIN ERROR: Divide by zero
|      dv←{÷⍵}
|          ∧
      ⎕FX 'r←tr x;⎕TRAP' '⎕TRAP←11 ''E'' ''r←⎕EN ⋄ →0''' 'r←dn x'
tr
      tr 0
11
      {0::'caught ',⍕⎕EN ⋄ dn ⍵}0
caught 11
      ⍝ a named dfn shows its line 0; its caller stops and goes on
      ⎕FX ,⊂'dw←{a←⍵+1 ⋄ b←a×10 ⋄ b÷⍵}'
dw
      ⍴2(400⌶)'dw'
0 4
      ⎕FX 'r←cw x' 'r←dw x'
cw
      cw 0
DOMAIN ERROR: Divide by zero
dw[0] dw←{a←⍵+1 ⋄ b←a×10 ⋄ b÷⍵}
|                            ∧
      )SI
cw[1]*
      x←2
      →⎕LC
15
      ⍝ a dfn in a function's line, compiled as it is made: the function stops on its line
      400⌶4
0
      ⎕FX 'r←t2 x' 'r←{a←⍵+1 ⋄ b←a×10 ⋄ b÷⍵}x'
t2
      t2 0
DOMAIN ERROR: Divide by zero
t2[1] r←{a←⍵+1 ⋄ b←a×10 ⋄ b÷⍵}x
|                           ∧
      )SI
t2[1]*
      x←2
      →⎕LC
15
      ⎕FX 'r←ce x' 'r←dv¨x'
ce
      ce 1 0
DOMAIN ERROR: Divide by zero
|      dv←{÷⍵}
|          ∧
      )SI
ce[1]*
      )RESET
      400⌶0
4
      ⍝ a compiled function stops at its call of a dfn that failed from its tokens
      g←{÷⍵}
      ⎕FX 'r←f x' 'r←2×g x'
f
      ⍴2(400⌶)'f'
0 4
      f 0
DOMAIN ERROR: Divide by zero
|      g←{÷⍵}
|         ∧
      )SI
f[1]*
      x←4
      →⎕LC
0.5
      )SI
      ⍝ a locked compiled function is not stopped
      ⎕FX 'r←lk x' 'r←÷x'
lk
      ⍴2(400⌶)'lk'
0 4
      ⎕LOCK 'lk'
      lk 0
DOMAIN ERROR: Divide by zero
|      lk 0
|      ∧
      )SI
      ⍝ inside a compiled :For loop the error stops the function on its line, and the loop goes on from the tokens
      ⎕FX 'r←lp x;i' 'r←⍬' ':For i :In ⍳3' 'r←r,÷i-x' ':EndFor'
lp
      ⍴2(400⌶)'lp'
0 4
      lp 2
DOMAIN ERROR: Divide by zero
lp[3] r←r,÷i-x
|          ∧
      )SI
lp[3]*
      i r
2  ¯1 
      x←2.5
      →⎕LC
¯1 ¯2 2
      )SI
      ⍝ after the loop the function stops again
      ⎕FX 'r←al x;i' 'r←0' ':For i :In ⍳3' 'r←r+i' ':EndFor' 'r←r÷x'
al
      ⍴2(400⌶)'al'
0 4
      al 0
DOMAIN ERROR: Divide by zero
al[5] r←r÷x
|         ∧
      )SI
al[5]*
      x←2
      →⎕LC
3
      ⍝ a :While loop goes on from the tokens
      ⎕FX 'r←wl x;i' 'r←⍬' 'i←0' ':While i<3' 'i←i+1' 'r←r,i÷i-x' ':EndWhile'
wl
      ⍴2(400⌶)'wl'
0 4
      wl 2
DOMAIN ERROR: Divide by zero
wl[5] r←r,i÷i-x
|           ∧
      x←4
      →⎕LC
¯1 ¯1 ¯3
      ⍝ nested loops, the inner one over :InEach, go on from the tokens where the error stopped them
      ⎕FX 'r←fn x;i;j;s' 's←⍬' ':For i :In ⍳2' ':For j :InEach (1 2)(3 4)' 's,←i÷x-j' ':EndFor' ':EndFor' 'r←s'
fn
      ⍴2(400⌶)'fn'
0 4
      fn 3
DOMAIN ERROR: Divide by zero
fn[4] s,←i÷x-j
|          ∧
      )SI
fn[4]*
      i j s
1  1 3   
      x←10
      ⎕PP←4
      →⎕LC
0.1111 0.1429 0.125 0.1667 0.2222 0.2857 0.25 0.3333
      )SI
      ⎕PP←10
      ⍝ an error in the loop's array stops on the :For line, before the loop starts
      ⎕FX 'r←fa x;i' 'r←0' ':For i :In ⍳÷x' 'r+←i' ':EndFor'
fa
      ⍴2(400⌶)'fa'
0 4
      fa 0
DOMAIN ERROR: Divide by zero
fa[2] :For i :In ⍳÷x
|                  ∧
      x←0.5
      →⎕LC
3
      ⍝ after a :Leave the loop is over: an error later stops outside it
      ⎕FX 'r←fl x;i' 'r←0' ':For i :In ⍳5' ':If i=2' ':Leave' ':EndIf' 'r+←i' ':EndFor' 'r←r÷x'
fl
      ⍴2(400⌶)'fl'
0 4
      fl 0
DOMAIN ERROR: Divide by zero
fl[8] r←r÷x
|         ∧
      x←4
      →⎕LC
0.25
      )SI
      ⍝ a compiled dfn of several lines stops on the line of the error: its locals that have values, ⍺ and ⍵ as from its tokens; → goes on from the tokens
      d←0
      ⎕FX 'dv←{' 'a←⍵+1' 'b←a×10' 'b÷d' '}'
dv
      ⎕FX 'dg←{' '⍵=0:÷⍵' 'a←⍵' '⍺←5' 'a+⍺' '}'
dg
      ⎕FX 'dh←{' '⍝ c' '' 'x←⍵ ⍝ d' ' ⍺←1' 'y←(÷x)+⍺' 'y' '}'
dh
      ⍴¨2(400⌶)¨'dv' 'dg' 'dh'
 0 4  0 4  0 4 
      dv 1
DOMAIN ERROR: Divide by zero
dv[3] b÷d
|       ∧
      )SI
dv[3]*
      a b ⍵ ⎕LC
2 20 1  3 
      d←4
      →⎕LC
5
      d←0
      dv 1
DOMAIN ERROR: Divide by zero
dv[3] b÷d
|       ∧
      a←100 ⋄ d←10
      →2
100
      )SI
      (dg 1),3 dg 2
6 5
      dg 0
DOMAIN ERROR: Divide by zero
dg[1] ⍵=0:÷⍵
|          ∧
      )SI
dg[1]*
      )RESET
      dh 0
DOMAIN ERROR: Divide by zero
dh[5] y←(÷x)+⍺
|         ∧
      )SI
dh[5]*
      x ⍺ y
VALUE ERROR: Undefined name: y
|      x ⍺ y
|          ∧
      x←2
      →⎕LC
1.5
      )SI
      ⍝ a name assigned later on the line of the error is not yet the dfn's
      x←'global'
      ⎕FX 'dl←{' 'z←÷⍵ ⋄ x←1' 'z+x' '}'
dl
      ⍴2(400⌶)'dl'
0 4
      dl 0
DOMAIN ERROR: Divide by zero
dl[1] z←÷⍵ ⋄ x←1
|        ∧
      x
global
      )RESET
      ⍝ a stop set on a compiled dfn's line is honoured: it runs from its tokens
      1 ⎕STOP 'dv'
      dv 2

dv[1]
      )RESET
      ⍝ a stop set on a compiled traditional function acts: it runs from its tokens while a stop is set, and from its code again after
      ⎕FX 'r←cs x' 'r←x+1' 'r←r×2'
cs
      ⎕FX 'r←outer x' 'r←cs x' 'r←r+1'
outer
      ⍴¨2(400⌶)¨'cs' 'outer'
 0 4  0 4 
      2 ⎕STOP 'cs'
      cs 3

cs[2]
      →⎕LC
8
      outer 3

cs[2]
      )SI
cs[2]*
outer[1]
      →⎕LC
9
      0 ⎕STOP 'cs'
      (cs 3)(outer 3)
8 9
      1(400⌶)'cs' 'outer'
1 1
