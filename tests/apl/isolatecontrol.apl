#! -q
      ⍝ iEvaluate waits for another thread before it answers, and logs each
      ⍝ member it is asked for
      iso←⎕NS '' ⋄ 1(700⌶)iso
0
      iSyntax←{2 0}
      store←⎕NS '' ⋄ store.v←1 2 3 ⋄ store.s←5 ⋄ store.b←1
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      iEvaluate←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ ⎕←2⊃⊃⍵ ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      p←iso.v ⋄ q←iso.s ⋄ b←iso.b
      ⍝ a control value that a proxy is: its value, asked for once
      ⎕FX 'r←cond' ':If b' 'r←''yes''' ':Else' 'r←''no''' ':EndIf'
cond
      cond
b
yes
      store.b←0 ⋄ cond
b
no
      store.b←2 ⋄ cond
b
DOMAIN ERROR: Boolean singleton value required
cond[1] :If b
|        ∧
      →
      ⎕FX 'r←sum' 'r←0' ':For i :In p' 'r+←i' ':EndFor'
sum
      sum
v
6
      ⎕FX 'r←sums' 'r←⍬' ':For i :In p q' 'r,←+/i' ':EndFor'
sums
      sums
s
v
6 5
      ⎕FX 'r←loop' 'r←0' ':While b' 'r+←1 ⋄ store.b←r<3' ':EndWhile'
loop
      store.b←1 ⋄ loop
b
b
b
b
3
      ⎕FX 'r←until' 'r←0' ':Repeat' 'r+←1' ':Until q≤r'
until
      store.s←2 ⋄ until
s
s
2
      ⎕FX 'r←sel' ':Select q' ':Case 3' 'r←''three''' ':CaseList 4 5' 'r←''four or five''' ':Else' 'r←''other''' ':EndSelect'
sel
      store.s←3 ⋄ sel
s
three
      store.s←5 ⋄ sel
s
four or five
      ⎕FX 'r←case' ':Select 3' ':Case q' 'r←''q''' ':Else' 'r←''no''' ':EndSelect'
case
      store.s←3 ⋄ case
s
q
      ⍝ a branch's line number
      ⎕FX 'r←branch' '→q' 'r←1' 'r←2'
branch
      branch
s
2
      ⍝ a trap's error numbers
      ⎕FX 'r←trap' ':Trap q' 'r←÷0' ':Else' 'r←⎕EN' ':EndTrap'
trap
      store.s←11 ⋄ trap
s
11
      store.s←3 ⋄ trap
s
DOMAIN ERROR: Divide by zero
trap[2] r←÷0
|          ∧
      →
      ⍝ a guard's condition
      {b:'yes' ⋄ 'no'}0
b
no
      store.b←1 ⋄ {b:'yes' ⋄ 'no'}0
b
yes
      {⍺←b ⋄ ⍺:⍵ ⋄ 0}7
b
7
      store.b←2 ⋄ {b:'yes' ⋄ 'no'}0
b
DOMAIN ERROR
|      store.b←2 ⋄ {b:'yes' ⋄ 'no'}0
|                   ∧
      ⍝ operands that proxies are, at any depth
      store.s←3
      ({⍵+1}⍣q)0
s
3
      (({⍵+1}⍣q)⍣1)0
s
3
      ({⍵+1}⍣q)¨1 2
s
4 5
      (⊂⍤q)1 2
s
 1 2 
      ⎕TKILL srv
