#! -q
      ⍝ functions a compiled traditional function calls see its locals by name, as uncompiled: it binds its header's names by name
      g←{y} ⋄ k←{x×y} ⋄ ⎕FX 'h n' 'y←n'
h
      ⎕FX 'r←t2 x;y' 'y←x+1' 'r←g 0'
t2
      ⎕FX 'r←t3 x;y' 'y←x' 'h 7' 'r←y×2'
t3
      ⎕FX 'r←t4 x;y' 'y←2' 'r←{k ⍵}x'
t4
      ⎕FX 'r←t5 x' 'r←⍎''x+1'''
t5
      ⎕FX 'r←t6 x;y' 'y←x' 'r←⎕NC''y'''
t6
      ⎕FX 'r←t7 x;y' 'y←x' ':If x>2' 'r←g 0' ':Else' 'r←0' ':EndIf'
t7
      2(400⌶)'t2'
      2(400⌶)'t3'
      2(400⌶)'t4'
      2(400⌶)'t5'
16 1 0  Execute 
      2(400⌶)'t7'
      (t2 5)(t3 5)(t4 5)(t5 5)(t6 5)(t7 5)(t7 1)
6 14 10 6  2  5 0
      1(400⌶)'t2' 't3' 't4' 't5' 't6' 't7'
1 1 1 0 0 1
      ⎕NC'y'
0
      ⍝ without locals it compiles, and what it calls sees the names it sees
      y←10 ⋄ x←3 ⋄ ⎕FX 'z' 'h k 0'
z
      ⍴2(400⌶)'z'
0 4
      z
      1(400⌶)'z'
1
      y
30
      ⍝ a dfn with a local that calls a function is compiled too, its local bound by name
      d←{y←⍵ ⋄ g 0}
      2(400⌶)'d'
      d 4
4
      1(400⌶)'d'
1
      ⍝ a compiled function without locals stops at its call of a function that failed, and goes on from there
      dv←{÷⍵} ⋄ X←0 ⋄ y←0
      ⎕FX 'z' 'h 2×dv X' 'h y+1'
z
      ⍴2(400⌶)'z'
0 4
      z
DOMAIN ERROR: Divide by zero
|      dv←{÷⍵} ⋄ X←0 ⋄ y←0
|          ∧
      )SI
z[1]*
      X←4
      →⎕LC
      y
1.5
      )SI
      1(400⌶)'z'
1
      z ⋄ y
1.5
      ⍝ each case twice, c… compiled and u… from its tokens: shadowing by the callee's own locals and ⎕SHADOW, ⎕NC ⎕NL and ⍎ in the callee, the callee's indexed and selective stores, a :For variable a dfn reads and sets, a nested dfn reading the header's names
      g←{y} ⋄ ⎕FX 'r←sh n;y' 'y←100' 'r←g 0' ⋄ ⎕FX 'r←shd n' '⎕SHADOW ''y''' 'y←50' 'r←y'
sh
shd
      ⎕FX 'r←nc n' 'r←(⎕NC''y'')(⎕NL 2)(⍎''y+n'')' ⋄ ⎕FX 'ix n' 'y[n]←10×n' '(2↑y)←-2↑y' ⋄ k2←{y+←i ⋄ i×y}
nc
ix
      ⎕FX 'r←csh x;y' 'y←x' 'r←(sh 0),y' ⋄ ⎕FX 'r←ush x;y' 'y←x' 'r←(sh 0),y'
csh
ush
      ⎕FX 'r←cshd x;y' 'y←x' 'r←(shd 0),y' ⋄ ⎕FX 'r←ushd x;y' 'y←x' 'r←(shd 0),y'
cshd
ushd
      ⎕FX 'r←cnc x;y' 'y←x' 'r←nc 1' ⋄ ⎕FX 'r←unc x;y' 'y←x' 'r←nc 1'
cnc
unc
      ⎕FX 'r←cix x;y' 'y←⍳x' 'ix 3' 'y[1]+←100' '(⊃⌽y)←0' 'r←y' ⋄ ⎕FX 'r←uix x;y' 'y←⍳x' 'ix 3' 'y[1]+←100' '(⊃⌽y)←0' 'r←y'
cix
uix
      ⎕FX 'r←cfor x;i;y' 'r←⍬' 'y←0' ':For i :In ⍳x' 'r,←k2 0' ':EndFor' 'r,←y' ⋄ ⎕FX 'r←ufor x;i;y' 'r←⍬' 'y←0' ':For i :In ⍳x' 'r,←k2 0' ':EndFor' 'r,←y'
cfor
ufor
      ⎕FX 'r←cnest x;y' 'y←x' 'r←{y+⍵+g 0}3' ⋄ ⎕FX 'r←unest x;y' 'y←x' 'r←{y+⍵+g 0}3'
cnest
unest
      ⍴¨2(400⌶)¨'csh' 'cshd' 'cnc' 'cix' 'cfor' 'cnest'
 0 4  0 4  0 4  0 4  0 4  0 4 
      (csh 5)(ush 5)
 100 5  100 5 
      (cshd 5)(ushd 5)
 50 5  50 5 
      (cnc 5)≡unc 5
1
      cnc 5
 2  X  6
    n   
    x   
    y   
      (cix 5)(uix 5)
 99 ¯2 30 4 0  99 ¯2 30 4 0 
      (cfor 3)(ufor 3)
 1 6 18 6  1 6 18 6 
      (cnest 1)(unest 1)
5 5
      1(400⌶)'csh' 'cshd' 'cnc' 'cix' 'cfor' 'cnest'
1 1 1 1 1 1
      y
1.5
      ⍝ an error in the function called stops it; the compiled caller's locals show and change by name, and it goes on with them
      ⎕FX 'r←bad n' 'r←y÷n' ⋄ ⎕FX 'r←cbad x;y' 'y←x' 'r←1+bad 0' 'r←r,y' ⋄ ⎕FX 'r←ubad x;y' 'y←x' 'r←1+bad 0' 'r←r,y'
bad
cbad
ubad
      ⍴2(400⌶)'cbad'
0 4
      cbad 6
DOMAIN ERROR: Divide by zero
bad[1] r←y÷n
|          ∧
      )SINL
bad[1]* n       r
cbad[2] y       x       r
      y
6
      y←12 ⋄ n←3
      →⎕LC
5 12
      )SI
      ubad 6
DOMAIN ERROR: Divide by zero
bad[1] r←y÷n
|          ∧
      )SINL
bad[1]* n       r
ubad[2] y       x       r
      y
6
      y←12 ⋄ n←3
      →⎕LC
5 12
      y
1.5
      ⍝ an error in the compiled function itself stops it with its names as bound
      ⎕FX 'r←cself x;y' 'y←x' 'r←g 0' 'r←r÷y-5'
cself
      ⍴2(400⌶)'cself'
0 4
      cself 5
DOMAIN ERROR: Divide by zero
cself[3] r←r÷y-5
|            ∧
      )SI
cself[3]*
      y
5
      y←7
      →⎕LC
2.5
      )SI
      ⍝ run in another namespace than its names', the function runs from its tokens
      'ns' ⎕NS '' ⋄ ns.c←cnest ⋄ ns.u←unest ⋄ ns.g←{y+1}
      (ns.c 5)(ns.u 5)(cnest 5)
14 14 13
      ⍝ an indexed store into a local with no value yet: VALUE ERROR naming it
      g0←{0} ⋄ ⎕FX 'r←cu x;y' 'r←g0 0' 'y[1]←x' 'r←y' ⋄ ⎕FX 'r←uu x;y' 'r←g0 0' 'y[1]←x' 'r←y'
cu
uu
      ⍴2(400⌶)'cu'
0 4
      cu 5
VALUE ERROR: Undefined name: y
cu[2] y[1]←x
|       ∧
      uu 5
VALUE ERROR: Undefined name: y
uu[2] y[1]←x
|       ∧
      )RESET
      ⍝ a nested dfn that gives a header's name a value of its own: a dfn inside it reads that one, which is out of its reach (uncompiled)
      ⎕FX 'r←cs x;y' 'y←x' 'r←g0 0' 'r←{y←⍵×2 ⋄ {y+⍵}1}5' 'r←r,y' ⋄ ⎕FX 'r←us x;y' 'y←x' 'r←g0 0' 'r←{y←⍵×2 ⋄ {y+⍵}1}5' 'r←r,y'
cs
us
      2(400⌶)'cs'
16 3 0  Non-local name 
      (cs 1)(us 1)
 11 1  11 1 
