#! -q
      ⍝ the conditions of control structures, selections and what they hold, ⍎
      ⍝ and system functions meeting names that hold an isolate's proxies: each
      ⍝ proxy asked for once, under the request frame, in functions run from
      ⍝ their tokens (u…) and compiled (c…); iEvaluate answers at once, then
      ⍝ waits for another thread
      iso←⎕NS '' ⋄ 1(700⌶)iso
0
      iSyntax←{2 0}
      store←⎕NS ''
      ⎕FX 'reset' 'store.v←1 2 3 ⋄ store.s←5 ⋄ store.b←1 ⋄ store.t←''2+3'''
reset
      reset
      answer←{⎕←(2⊃⊃⍵),(3<≢⍵)⍴⊂'set'(4⊃⍵,0) ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      iEvaluate←answer
      p←iso.v ⋄ q←iso.s ⋄ b←iso.b ⋄ t←iso.t
      ⎕FX 'setb y' 'store.b←y'
setb
      both←{⎕FX¨(⊂¨('r←u',⍺,';i;j')('r←c',⍺,';i;j')),¨⊂⊆⍵}
      'andif' both ':If 1' ':AndIf b' 'r←''yes''' ':Else' 'r←''no''' ':EndIf'
 uandif  candif 
      'orif' both ':If 0' ':OrIf b' 'r←''yes''' ':Else' 'r←''no''' ':EndIf'
 uorif  corif 
      'until' both 'r←0' ':Repeat' 'r+←1 ⋄ setb r≥3' ':Until b'
 uuntil  cuntil 
      'whileuntil' both 'r←0' ':While 1' 'r+←1 ⋄ setb r<3' ':Until ~b'
 uwhileuntil  cwhileuntil 
      'whileandif' both 'r←0' ':While r<5' ':AndIf b' 'r+←1 ⋄ setb r<3' ':EndWhile'
 uwhileandif  cwhileandif 
      'whileorif' both 'r←0' ':While r>5' ':OrIf b' 'r+←1 ⋄ setb r<3' ':EndWhile'
 uwhileorif  cwhileorif 
      'goto' both 'r←0' ':GoTo q-1' 'r←1 ⋄ →0' 'r←2'
 ugoto  cgoto 
      'case' both ':Select 5' ':Case 3' 'r←''three''' ':Case q' 'r←''q''' ':Else' 'r←''none''' ':EndSelect'
 ucase  ccase 
      'caselist' both ':Select 5' ':CaseList 3 4' 'r←''three or four''' ':CaseList p,q' 'r←''p or q''' ':EndSelect'
 ucaselist  ccaselist 
      'selectq' both ':Select q' ':Case 3' 'r←''three''' ':Case 5' 'r←''five''' ':EndSelect'
 uselectq  cselectq 
      ⍝ lines split by diamonds
      'andif2' both 'r←''no'' ⋄ :If 1 ⋄ :AndIf b ⋄ r←''yes'' ⋄ :EndIf'
 uandif2  candif2 
      'orif2' both 'r←''no'' ⋄ :If 0 ⋄ :OrIf b ⋄ r←''yes'' ⋄ :EndIf'
 uorif2  corif2 
      'until2' both 'r←0' ':Repeat ⋄ r+←1 ⋄ setb r≥3 ⋄ :Until b'
 uuntil2  cuntil2 
      'case2' both ':Select 5 ⋄ :Case 3 ⋄ r←3 ⋄ :Case q ⋄ r←''q'' ⋄ :EndSelect'
 ucase2  ccase2 
      'elseif2' both 'r←''no'' ⋄ :If 0 ⋄ :ElseIf b ⋄ r←''yes'' ⋄ :EndIf'
 uelseif2  celseif2 
      ⍝ statements inside a selection
      'inselect' both ':Select 1' ':Case 1' ':Select q' ':Case 4' 'r←4' ':Case 5' 'r←5' ':EndSelect' ':EndSelect'
 uinselect  cinselect 
      'ifinselect' both ':Select 1' ':Case 1' ':If b' 'r←''b''' ':Else' 'r←''not b''' ':EndIf' ':EndSelect'
 uifinselect  cifinselect 
      'forinselect' both ':Select 1' ':Case 1' 'r←0' ':For i :In p' 'r+←i' ':EndFor' ':EndSelect'
 uforinselect  cforinselect 
      'branchinselect' both ':Select 1' ':Case 1' 'r←0' '→q' ':EndSelect' 'r←1' 'r←2'
 ubranchinselect  cbranchinselect 
      'indexinselect' both ':Select 1' ':Case 1' 'r←p[2]' ':EndSelect'
 uindexinselect  cindexinselect 
      'whileinselect' both ':Select 1' ':Case 1' 'r←0' ':While b' 'r+←1 ⋄ setb r<3' ':EndWhile' ':EndSelect'
 uwhileinselect  cwhileinselect 
      'assigninselect' both ':Select 1' ':Case 1' 'p[2]←20' 'r←p+0' ':EndSelect'
 uassigninselect  cassigninselect 
      'elseinselect' both ':Select 2' ':Case 1' 'r←0' ':Else' 'r←p+0' ':EndSelect' 'r←r,0'
 uelseinselect  celseinselect 
      'loops' both 'r←⍬' ':For i :In 1 2' ':Select i' ':Case 1' 'r,←p[1]' ':Case 2' ':For j :In 1 2' 'r,←q×j' ':EndFor' ':EndSelect' ':EndFor'
 uloops  cloops 
      'selects' both ':Select q' ':Case 1' 'r←0' ':Case 5' ':Select b' ':Case 1' 'r←''b1''' ':Else' 'r←''b0''' ':EndSelect' ':EndSelect'
 uselects  cselects 
      'repeatselect' both 'r←⍬' ':Repeat' ':Select q' ':Case 5' 'r,←≢r ⋄ setb 3≤≢r' ':EndSelect' ':Until b'
 urepeatselect  crepeatselect 
      ⍝ system functions
      'sysfns' both 'r←(⎕DR q)(⎕UCS q+60)(⎕DR p q)(⍕p)(⎕FMT q)'
 usysfns  csysfns 
      'sysfnsinselect' both ':Select 1' ':Case 1' 'r←(⎕DR q),(⎕DR p),≢⍕p' ':EndSelect'
 usysfnsinselect  csysfnsinselect 
      ⍝ a selection modified by a function value through a name that holds a proxy
      'selmodify' both ':Select 1' ':Case 1' '(2↑p){⍺×⍵}←10' ':EndSelect' 'r←p+0'
 uselmodify  cselmodify 
      fs←'andif' 'orif' 'until' 'whileuntil' 'whileandif' 'whileorif' 'goto' 'case' 'caselist' 'selectq' 'andif2' 'orif2' 'until2' 'case2' 'elseif2'
      fs,←'inselect' 'ifinselect' 'forinselect' 'branchinselect' 'indexinselect' 'whileinselect' 'assigninselect' 'elseinselect' 'loops' 'selects' 'repeatselect'
      fs,←'sysfns' 'sysfnsinselect' 'selmodify'
      2(400⌶)¨'c',¨fs
      1(400⌶)'c',¨fs
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      reset ⋄ uandif
b
yes
      reset ⋄ candif
b
yes
      reset ⋄ uorif
b
yes
      reset ⋄ corif
b
yes
      reset ⋄ uuntil
b
b
b
3
      reset ⋄ cuntil
b
b
b
3
      reset ⋄ uwhileuntil
b
b
b
3
      reset ⋄ cwhileuntil
b
b
b
3
      reset ⋄ uwhileandif
b
b
b
b
3
      reset ⋄ cwhileandif
b
b
b
b
3
      reset ⋄ uwhileorif
b
b
b
b
3
      reset ⋄ cwhileorif
b
b
b
b
3
      reset ⋄ ugoto
s
2
      reset ⋄ cgoto
s
2
      reset ⋄ ucase
s
q
      reset ⋄ ccase
s
q
      reset ⋄ ucaselist
v
s
p or q
      reset ⋄ ccaselist
v
s
p or q
      reset ⋄ uselectq
s
five
      reset ⋄ cselectq
s
five
      reset ⋄ uandif2
b
yes
      reset ⋄ candif2
b
yes
      reset ⋄ uorif2
b
yes
      reset ⋄ corif2
b
yes
      reset ⋄ uuntil2
b
b
b
3
      reset ⋄ cuntil2
b
b
b
3
      reset ⋄ ucase2
s
q
      reset ⋄ ccase2
s
q
      reset ⋄ uelseif2
b
yes
      reset ⋄ celseif2
b
yes
      reset ⋄ uinselect
s
5
      reset ⋄ cinselect
s
5
      reset ⋄ uifinselect
b
b
      reset ⋄ cifinselect
b
b
      reset ⋄ uforinselect
v
6
      reset ⋄ cforinselect
v
6
      reset ⋄ ubranchinselect
s
2
      reset ⋄ cbranchinselect
s
2
      reset ⋄ uindexinselect
v
2
      reset ⋄ cindexinselect
v
2
      reset ⋄ uwhileinselect
b
b
b
b
3
      reset ⋄ cwhileinselect
b
b
b
b
3
      reset ⋄ uassigninselect
v
v  set  1 20 3  
v
1 20 3
      reset ⋄ cassigninselect
v
v  set  1 20 3  
v
1 20 3
      reset ⋄ uelseinselect
v
1 2 3 0
      reset ⋄ celseinselect
v
1 2 3 0
      reset ⋄ uloops
v
s
s
1 5 10
      reset ⋄ cloops
v
s
s
1 5 10
      reset ⋄ uselects
s
b
b1
      reset ⋄ cselects
s
b
b1
      reset ⋄ urepeatselect
s
b
s
b
s
b
0 1 2
      reset ⋄ crepeatselect
s
b
s
b
s
b
0 1 2
      reset ⋄ usysfns
s
v
s
v
s
s
83 A 326  1 2 3  5 
      reset ⋄ csysfns
s
v
s
v
s
s
83 A 326  1 2 3  5 
      reset ⋄ usysfnsinselect
v
v
s
83 83 5
      reset ⋄ csysfnsinselect
v
v
s
83 83 5
      reset ⋄ uselmodify
v
v  set  10 20 3  
v
10 20 3
      reset ⋄ cselmodify
v
v  set  10 20 3  
v
10 20 3
      ⍝ conditions that fail
      reset ⋄ store.b←0 ⋄ uandif
b
no
      reset ⋄ store.b←0 ⋄ candif
b
no
      reset ⋄ store.b←0 ⋄ uorif2
b
no
      reset ⋄ store.b←0 ⋄ corif2
b
no
      reset ⋄ store.b←0 ⋄ uelseif2
b
no
      reset ⋄ store.b←0 ⋄ celseif2
b
no
      reset ⋄ store.s←4 ⋄ ugoto
s
1
      reset ⋄ store.s←4 ⋄ cgoto
s
1
      reset ⋄ store.s←4 ⋄ ucase
s
none
      reset ⋄ store.s←4 ⋄ ccase
s
none
      reset ⋄ store.s←4 ⋄ uselects
s
      reset ⋄ store.s←4 ⋄ cselects
s
      ⍝ ⍎ of text that reads them, or that a proxy is
      reset ⋄ ⍎'q+1'
s
6
      reset ⋄ {⍎'q+1'}0
s
6
      reset ⋄ ⍎t
t
5
      reset ⋄ ⍎'p[2]'
v
2
      reset ⋄ ⎕FX 'r←ex' 'r←⍎''q×2''' ⋄ ex
ex
s
10
      ⍝ system functions given them, or arrays holding them
      reset ⋄ ⎕DR q
s
83
      reset ⋄ ⎕DR p q
s
v
326
      reset ⋄ ⎕DL 0×q
s
      reset ⋄ 'I2' ⎕FMT p
v
 1
 2
 3
      reset ⋄ ⎕SIGNAL q
s
LENGTH ERROR
|      reset ⋄ ⎕SIGNAL q
|              ∧
      reset ⋄ {⎕SIGNAL q}0
s
LENGTH ERROR
|      reset ⋄ {⎕SIGNAL q}0
|              ∧
      ⎕FX 'sig' '⎕SIGNAL q'
sig
      reset ⋄ sig
s
LENGTH ERROR
|      reset ⋄ sig
|              ∧
      ⍝ a selection through a name that holds a proxy, modified by a function value
      reset ⋄ (2↑p){⍺×⍵}←10
v
v  set  10 20 3  
      store.v
10 20 3
      reset ⋄ (1↓p){⍺-⍵}¨←1 2
v
v  set  1 1 1  
      store.v
1 1 1
      reset ⋄ ⎕FX 'r←a minus b' 'r←a-b' ⋄ (2↑p)minus←1
minus
v
v  set  0 1 3  
      store.v
0 1 3
      reset ⋄ (2↑p)↓⍨←0
v
v  set  1 2 3  
      store.v
1 2 3
      reset ⋄ x←(1↑p){⍺+⍵}←100 ⋄ x
v
v  set  101 2 3  
100
      store.v
101 2 3
      ⍝ no position selected: the function is not called, the member is assigned
      reset ⋄ (0↑p){⎕←'called' ⋄ ⍺×⍵}←10
v
v  set  1 2 3  
      store.v
1 2 3
      ⍝ an error in a function it calls suspends there; cleared, the member keeps
      ⍝ its value; resumed, the assignment goes on
      ⎕FX 'r←inv y' 'r←÷y'
inv
      reset ⋄ (2↑p){⍺×inv ⍵}←0
v
DOMAIN ERROR: Divide by zero
inv[1] r←÷y
|         ∧
      )SI
inv[1]*
{}[0]
      →
      )SI
      store.v
1 2 3
      reset ⋄ (2↑p){⍺×inv ⍵}←0
v
DOMAIN ERROR: Divide by zero
inv[1] r←÷y
|         ∧
      y←0.5
      →⎕LC
v  set  2 4 3  
      )SI
      store.v
2 4 3
      ⍝ iEvaluate waits for another thread before it answers
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      iEvaluate←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ answer ⍵}
      reset ⋄ uandif
b
yes
      reset ⋄ candif
b
yes
      reset ⋄ uorif
b
yes
      reset ⋄ corif
b
yes
      reset ⋄ uuntil
b
b
b
3
      reset ⋄ cuntil
b
b
b
3
      reset ⋄ uwhileuntil
b
b
b
3
      reset ⋄ cwhileuntil
b
b
b
3
      reset ⋄ uwhileandif
b
b
b
b
3
      reset ⋄ cwhileandif
b
b
b
b
3
      reset ⋄ uwhileorif
b
b
b
b
3
      reset ⋄ cwhileorif
b
b
b
b
3
      reset ⋄ ugoto
s
2
      reset ⋄ cgoto
s
2
      reset ⋄ ucase
s
q
      reset ⋄ ccase
s
q
      reset ⋄ ucaselist
v
s
p or q
      reset ⋄ ccaselist
v
s
p or q
      reset ⋄ uselectq
s
five
      reset ⋄ cselectq
s
five
      reset ⋄ uandif2
b
yes
      reset ⋄ candif2
b
yes
      reset ⋄ uorif2
b
yes
      reset ⋄ corif2
b
yes
      reset ⋄ uuntil2
b
b
b
3
      reset ⋄ cuntil2
b
b
b
3
      reset ⋄ ucase2
s
q
      reset ⋄ ccase2
s
q
      reset ⋄ uelseif2
b
yes
      reset ⋄ celseif2
b
yes
      reset ⋄ uinselect
s
5
      reset ⋄ cinselect
s
5
      reset ⋄ uifinselect
b
b
      reset ⋄ cifinselect
b
b
      reset ⋄ uforinselect
v
6
      reset ⋄ cforinselect
v
6
      reset ⋄ ubranchinselect
s
2
      reset ⋄ cbranchinselect
s
2
      reset ⋄ uindexinselect
v
2
      reset ⋄ cindexinselect
v
2
      reset ⋄ uwhileinselect
b
b
b
b
3
      reset ⋄ cwhileinselect
b
b
b
b
3
      reset ⋄ uassigninselect
v
v  set  1 20 3  
v
1 20 3
      reset ⋄ cassigninselect
v
v  set  1 20 3  
v
1 20 3
      reset ⋄ uelseinselect
v
1 2 3 0
      reset ⋄ celseinselect
v
1 2 3 0
      reset ⋄ uloops
v
s
s
1 5 10
      reset ⋄ cloops
v
s
s
1 5 10
      reset ⋄ uselects
s
b
b1
      reset ⋄ cselects
s
b
b1
      reset ⋄ urepeatselect
s
b
s
b
s
b
0 1 2
      reset ⋄ crepeatselect
s
b
s
b
s
b
0 1 2
      reset ⋄ usysfns
s
v
s
v
s
s
83 A 326  1 2 3  5 
      reset ⋄ csysfns
s
v
s
v
s
s
83 A 326  1 2 3  5 
      reset ⋄ usysfnsinselect
v
v
s
83 83 5
      reset ⋄ csysfnsinselect
v
v
s
83 83 5
      reset ⋄ uselmodify
v
v  set  10 20 3  
v
10 20 3
      reset ⋄ cselmodify
v
v  set  10 20 3  
v
10 20 3
      ⍝ conditions that fail
      reset ⋄ store.b←0 ⋄ uandif
b
no
      reset ⋄ store.b←0 ⋄ candif
b
no
      reset ⋄ store.b←0 ⋄ uorif2
b
no
      reset ⋄ store.b←0 ⋄ corif2
b
no
      reset ⋄ store.b←0 ⋄ uelseif2
b
no
      reset ⋄ store.b←0 ⋄ celseif2
b
no
      reset ⋄ store.s←4 ⋄ ugoto
s
1
      reset ⋄ store.s←4 ⋄ cgoto
s
1
      reset ⋄ store.s←4 ⋄ ucase
s
none
      reset ⋄ store.s←4 ⋄ ccase
s
none
      reset ⋄ store.s←4 ⋄ uselects
s
      reset ⋄ store.s←4 ⋄ cselects
s
      ⍝ ⍎ of text that reads them, or that a proxy is
      reset ⋄ ⍎'q+1'
s
6
      reset ⋄ {⍎'q+1'}0
s
6
      reset ⋄ ⍎t
t
5
      reset ⋄ ⍎'p[2]'
v
2
      reset ⋄ ⎕FX 'r←ex' 'r←⍎''q×2''' ⋄ ex
ex
s
10
      ⍝ system functions given them, or arrays holding them
      reset ⋄ ⎕DR q
s
83
      reset ⋄ ⎕DR p q
s
v
326
      reset ⋄ ⎕DL 0×q
s
      reset ⋄ 'I2' ⎕FMT p
v
 1
 2
 3
      reset ⋄ ⎕SIGNAL q
s
LENGTH ERROR
|      reset ⋄ ⎕SIGNAL q
|              ∧
      reset ⋄ {⎕SIGNAL q}0
s
LENGTH ERROR
|      reset ⋄ {⎕SIGNAL q}0
|              ∧
      reset ⋄ sig
s
LENGTH ERROR
|      reset ⋄ sig
|              ∧
      ⍝ a selection through a name that holds a proxy, modified by a function value
      reset ⋄ (2↑p){⍺×⍵}←10
v
v  set  10 20 3  
      store.v
10 20 3
      reset ⋄ (1↓p){⍺-⍵}¨←1 2
v
v  set  1 1 1  
      store.v
1 1 1
      reset ⋄ ⎕FX 'r←a minus b' 'r←a-b' ⋄ (2↑p)minus←1
minus
v
v  set  0 1 3  
      store.v
0 1 3
      reset ⋄ (2↑p)↓⍨←0
v
v  set  1 2 3  
      store.v
1 2 3
      reset ⋄ x←(1↑p){⍺+⍵}←100 ⋄ x
v
v  set  101 2 3  
100
      store.v
101 2 3
      ⍝ no position selected: the function is not called, the member is assigned
      reset ⋄ (0↑p){⎕←'called' ⋄ ⍺×⍵}←10
v
v  set  1 2 3  
      store.v
1 2 3
      ⍝ an error in a function it calls suspends there; cleared, the member keeps
      ⍝ its value; resumed, the assignment goes on
      ⎕FX 'r←inv y' 'r←÷y'
inv
      reset ⋄ (2↑p){⍺×inv ⍵}←0
v
DOMAIN ERROR: Divide by zero
inv[1] r←÷y
|         ∧
      )SI
·   {}[0]
&1
inv[1]*
{}[0]
      →
      )SI
·   {}[0]
&1
      store.v
1 2 3
      reset ⋄ (2↑p){⍺×inv ⍵}←0
v
DOMAIN ERROR: Divide by zero
inv[1] r←÷y
|         ∧
      y←0.5
      →⎕LC
v  set  2 4 3  
      )SI
·   {}[0]
&1
      store.v
2 4 3
      ⍝ the code stays: the next call checks again
      1(400⌶)'c',¨fs
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⎕TKILL srv
