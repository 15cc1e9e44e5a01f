#! -q
      ⍝ :If :ElseIf :Else, :AndIf and :OrIf
      ⎕FX 'r←sign x' ':If x>0' 'r←''pos''' ':ElseIf x<0' 'r←''neg''' ':Else' 'r←''zero''' ':EndIf'
sign
      sign¨ 3 ¯3 0
 pos  neg  zero 
      ⎕FX 'r←inside x' 'r←0' ':If x>0' ':AndIf x<10' 'r←1' ':EndIf'
inside
      inside¨ ¯1 5 20
0 1 0
      ⎕FX 'r←outside x' 'r←0' ':If x<0' ':OrIf x>10' 'r←1' ':EndIf'
outside
      outside¨ ¯1 5 20
1 0 1
      ⍝ the condition: one element, 0 or 1
      ⎕FX 'r←cond x' 'r←0' ':If x' 'r←1' ':EndIf'
cond
      cond¨ 1 (,1) (1 1⍴1) 0
1 1 1 0
      cond 1 0
LENGTH ERROR: Boolean singleton value required
cond[2] :If x
|        ∧
      cond 2
DOMAIN ERROR: Boolean singleton value required
cond[2] :If x
|        ∧
      ⎕FX 'r←nocond' ':If' 'r←1' ':EndIf'
nocond
      nocond
SYNTAX ERROR: Boolean singleton value required
nocond[1] :If
|          ∧
      ⍝ loops
      ⎕FX 'r←tri n' 'r←0' ':While n>0' 'r←r+n' 'n←n-1' ':EndWhile'
tri
      tri 4
10
      ⎕FX 'r←upto n' 'r←0' ':Repeat' 'r←r+1' ':Until r≥n'
upto
      upto 5
5
      ⎕FX 'r←evens n;i' 'r←⍬' ':For i :In ⍳n' ':If 2|i' ':Continue' ':EndIf' 'r←r,i' ':If i≥6' ':Leave' ':EndIf' ':EndFor'
evens
      evens 10
2 4 6
      ⎕FX 'r←forever n' 'r←0' ':While 1' 'r←r+1' ':If r=n' ':Leave' ':EndIf' ':EndWhile'
forever
      forever 7
7
      ⎕FX 'r←pairs;i;j' 'r←⍬' ':For i :In ⍳3' ':For j :In ⍳2' 'r←r,10×i+j' ':EndFor' ':EndFor'
pairs
      pairs
20 30 30 40 40 50
      ⍝ :For runs over the ravel, skips an empty array, takes a namespace as one item
      ⎕FX 'r←items x;i' 'r←⍬' ':For i :In x' 'r←r,⊂i' ':EndFor'
items
      items 2 3⍴⍳6
1 2 3 4 5 6
      ⍴items ⍬
0
      ⍴items #
1
      ⍝ The loop variable takes each item, wider or narrower than the one before;
      ⍝ a value that something else holds (another name, a constant of the
      ⍝ function) keeps its own value
      ⎕FX 'r←steps x;i;h' 'r←⍬ ⋄ h←⍬' ':For i :In x' 'r←r,i' ':If i=⊃x' 'h←i' ':EndIf' ':EndFor' 'r←r,h,i'
steps
      steps 1000 2000 70000 40000 300 ¯200
1000 2000 70000 40000 300 ¯200 1000 ¯200
      ⎕FX 'r←reset x;i' 'r←⍬' ':For i :In x' 'r←r,i' 'i←5000' ':EndFor' 'r←r,i'
reset
      reset 1000 2000 3000
1000 2000 3000 5000
      reset 1000 2000 3000
1000 2000 3000 5000
      ⎕FX 'r←each;a;b' 'r←⍬' ':For a b :InEach (1 2)(3 4)' 'r←r,a×b' ':EndFor'
each
      each
3 8
      ⎕FX 'r←uneven;a;b' 'r←⍬' ':For a b :InEach (1 2)(3 4 5)' 'r←r,a+b' ':EndFor'
uneven
      uneven
LENGTH ERROR
uneven[2] :For a b :InEach (1 2)(3 4 5)
|                   ∧
      ⍝ the arrays of a simple list are its scalars: one iteration over all of them
      ⎕FX 'r←pairs x;a;b' 'r←⍬' ':For a b :InEach x' 'r←r,a-b' ':EndFor'
pairs
      pairs 7 2
5
      ⎕FX 'r←whole x;a' 'r←⍬' ':For a :InEach x' 'r←r,⊂a' ':EndFor'
whole
      (≢whole 1 2 3)(⊃whole 1 2 3)
1  1 2 3 
      (≢whole 5)(⍴⊃whole 5)
1  1 
      ⊃whole 'xy'
xy
      ⍝ :Select with :Case and :CaseList
      ⎕FX 'r←pick x' ':Select x' ':Case 1' 'r←''one''' ':CaseList 2 3' 'r←''two or three''' ':Else' 'r←''other''' ':EndSelect'
pick
      pick¨ 1 3 9
 one  two or three  other 
      ⎕FX 'r←noclause' 'r←1' ':Select 2' ':EndSelect' 'r←2'
noclause
      noclause
2
      ⍝ a jump into a :Select block that reaches a :Case goes on after :EndSelect
      ⎕FX 'r←into x' 'r←0' '→(x=0)/4' ':Select 3' ':Case 3' 'r←1' ':EndSelect' 'r←r+10'
into
      into¨ 1 0
11 10
      ⍝ :GoTo, :Return and keywords out of place
      ⎕FX 'r←goto' 'r←1' ':GoTo 4' 'r←2' 'r←r+10'
goto
      goto
11
      ⎕FX 'r←ret x' 'r←1' ':If x' ':Return' ':EndIf' 'r←2'
ret
      ret¨ 1 0
1 2
      ⎕FX 'leave' ':Leave'
leave
      leave
SYNTAX ERROR
leave[1] :Leave
|         ∧
      ⍝ a structure left open or closed by another keyword still fixes; its opener is SYNTAX ERROR when it runs, and the structures before it keep working
      ⎕FX¨('r←open x' 'r←1' ':If x' 'r←2')('loop' ':While 1' ':EndIf')('sel' ':Select 1' ':Case 1' ':EndWhile' ':EndSelect')('before' ':If 1' '⎕←''first''' ':EndIf' ':If 1' ':EndWhile' ':EndIf')('rep' ':Repeat' ':EndFor')
 open  loop  sel  before  rep 
      open 0
SYNTAX ERROR
open[2] :If x
|        ∧
      loop
SYNTAX ERROR
loop[1] :While 1
|        ∧
      sel
SYNTAX ERROR
sel[1] :Select 1
|       ∧
      before
first
SYNTAX ERROR
before[4] :If 1
|          ∧
      rep
SYNTAX ERROR
rep[1] :Repeat
|       ∧
      ⍝ a :Case reached by resuming in a :Select block inside a :For loop takes no other structure's frame
      ⎕FX 'r←resume;i' 'r←⍬' ':For i :In 1 2' 'r←r,i÷i-2' ':Select i' ':Case 2' 'r←r,99' ':EndSelect' ':EndFor'
resume
      resume
DOMAIN ERROR: Divide by zero
resume[3] r←r,i÷i-2
|               ∧
      →5
¯1
      ⍝ :EndSelect met after a jump into a :Case block inside a loop leaves the loop's frame alone
      ⎕FX 'r←jumpin;i' 'r←⍬' ':For i :In 1 2 3' '→(i=2)/6' ':Select i' ':CaseList 1 3' 'r←r,i' ':EndSelect' ':EndFor'
jumpin
      jumpin
1 2 3
      ⍝ structures inside one line split by diamonds
      ⎕FX 'r←one x' 'r←0 ⋄ :If x ⋄ r←1 ⋄ :Else ⋄ r←2 ⋄ :EndIf ⋄ r←r+10'
one
      one¨1 0
11 12
      ⎕FX 'r←loop n;i' 'r←⍬ ⋄ :For i :In ⍳n ⋄ r←r,i ⋄ :EndFor ⋄ r←r,99'
loop
      loop 3
1 2 3 99
      ⎕FX 'r←sel x' ':Select x ⋄ :Case 1 ⋄ r←''a'' ⋄ :Case 2 ⋄ r←''b'' ⋄ :Else ⋄ r←''c'' ⋄ :EndSelect'
sel
      sel¨1 2 3
abc
      ⎕FX 'r←wh n' 'r←0' ':While n>0 ⋄ r←r+n ⋄ n←n-1' ':EndWhile'
wh
      wh 4
10
      ⍝ :With changes the space for its block and gives it back at :EndWith
      )ns wa
#.wa
      )ns wb
#.wb
      wa.v←'wa' ⋄ wb.v←'wb' ⋄ v←'root'
      ⎕FX 'r←with1' 'r←⊂v' ':With wa' '#.seen←v' ':EndWith' 'r←r,(⊂#.seen),⊂v'
with1
      with1
 root  wa  root 
      ⍝ :Leave and :Continue inside :With inside a loop give the space back
      ⎕FX 'r←withleave;i' '#.seen←⍬' ':For i :In ⍳3' ':With wa' '#.seen,←⊂v' ':Leave' ':EndWith' ':EndFor' 'r←#.seen,⊂v'
withleave
      withleave
 wa  root 
      ⎕FX 'r←withcont;i' '#.seen←⍬' ':For i :In ⍳3' ':With wa' '#.seen,←⊂v,⍕#.i' ':Continue' ':EndWith' ':EndFor' 'r←#.seen,⊂v'
withcont
      withcont
 wa1  wa2  wa3  root 
      wa.i
VALUE ERROR: Undefined name: i
|      wa.i
|         ∧
      ⎕FX 'r←withwhile;n' '#.seen←⍬ ⋄ n←0' ':While n<3' 'n←n+1' ':With wb' '#.seen,←⊂v' ':If #.n=2' ':Leave' ':EndIf' ':Continue' ':EndWith' ':EndWhile' 'r←#.seen,⊂v'
withwhile
      n←0
      withwhile
 wb  wb  root 
      ⎕FX 'r←withnest;i' '#.seen←⍬' ':For i :In ⍳2' ':With wa' ':With #.wb' '#.seen,←⊂v' ':Leave' ':EndWith' ':EndWith' ':EndFor' 'r←#.seen,⊂v'
withnest
      withnest
 wb  root 
      ⍝ leaving the function by → or :Return gives the space back too
      ⎕FX 'r←withjump' ':With wa' '#.r←v' '→0' ':EndWith'
withjump
      withjump,'/',v
wa/root
      ⎕FX 'r←withret' ':With wb' '#.r←#.v,v' ':Return' ':EndWith'
withret
      withret,'/',v
rootwb/root
      ⍝ an error caught by a :Trap around the :With block gives the space back
      ⎕FX 'r←withtrap' ':Trap 11' ':With wa' '÷0' ':EndWith' ':Else' 'r←v' ':EndTrap'
withtrap
      withtrap
root
      ⎕FX 'r←withbad x' ':With x' 'r←1' ':EndWith'
withbad
      withbad 1
DOMAIN ERROR
withbad[1] :With x
|           ∧
      ⎕FX 'r←withnone' ':With' 'r←1' ':EndWith'
withnone
      withnone
SYNTAX ERROR
withnone[1] :With
|            ∧
      v
root
      ⍝ A :For line split by diamonds goes round from its own statement; loops left and entered again start afresh
      ⎕FX 'r←fordiamond n;i' 'r←⍬' ':For i :In ⍳n ⋄ r←r,i' 'r←r,10×i' ':EndFor'
fordiamond
      fordiamond 3
1 10 2 20 3 30
      ⎕FX 'r←reenter;i;j' 'r←⍬' ':For i :In ⍳3' ':For j :In ⍳3' 'r←r,10×i+j' ':If j=i' ':Leave' ':EndIf' ':EndFor' ':EndFor'
reenter
      reenter
20 30 40 40 50 60
      ⎕FX 'r←twoloops;i' 'r←⍬' ':For i :In ⍳2' 'r←r,i' ':EndFor' ':For i :In 5 6 7' 'r←r,i' ':EndFor'
twoloops
      twoloops
1 2 5 6 7
      ⍝ a keyword whose expression ends in a call of a defined function takes that function's result
      ⎕FX 'z←id y' 'z←y'
id
      ⎕FX 'r←kw n;i' 'r←⍬' ':If id n>0' 'r←r,''if''' ':EndIf' ':While id n>0' 'n←n-1' ':EndWhile' 'i←0' ':Repeat' 'i←i+1' ':Until id i=2' 'r←r,i' ':Select id 2' ':Case id 2' 'r←r,''two''' ':EndSelect' ':For i :In id 3 4' 'r←r,i' ':EndFor'
kw
      kw 2
if 2 two 3 4
      kw 0
2 two 3 4
