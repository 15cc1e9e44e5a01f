#! -q
#in a fresh directory
      ⍝ a workspace whose ⎕TRAP is set, localised by a header and armed by a :Trap, with diagnostic records kept, loads as it was saved
      ⎕TRAP←(11 'E' 'hit←⎕EN')(2 'N') ⋄ hit←0
      ⍎'1÷0'
      hit ⎕DMX.EM
11  DOMAIN ERROR 
      ⎕FX 'h;⎕TRAP' '⎕TRAP←⊂5 ''S''' 'g'
h
      ⎕FX 'g' ':Trap 3' 'z←x[5]' ':Else' 'caught←⎕DMX.EN' ':EndTrap'
g
      h
VALUE ERROR: Undefined name: x
g[2] z←x[5]
|       ∧
      ⎕DMX.EM
VALUE ERROR
      )SAVE kept
kept.vws saved TIME
      )CLEAR
clear ws
      )LOAD kept
DIR/kept.vws saved TIME
      )SI
g[2]*
h[2]
      ⎕TRAP
  3 : 
      ⎕DMX.(EN EM)
6  VALUE ERROR 
      ⍝ g goes on: its :Trap takes the INDEX ERROR; h's end gives the global ⎕TRAP and the earlier record back
      x←1 2
      →⎕LC
      caught
3
      ⎕DMX.EM
DOMAIN ERROR
      ⎕TRAP
  11 E hit←⎕EN    2 N 
      hit←0 ⋄ 1÷0
      hit
11
      ⎕SIGNAL 2
SYNTAX ERROR
|      ⎕SIGNAL 2
|      ∧
      ⍝ saved again with the global values in place, it loads with them
      )SAVE
DIR/kept.vws saved TIME
      )LOAD kept
DIR/kept.vws saved TIME
      )SI
      ⎕TRAP
  11 E hit←⎕EN    2 N 
      ⎕DMX.EM
SYNTAX ERROR
      hit←0 ⋄ 1÷0
      hit
11
      ⍝ saved from a thread whose function localised ⎕TRAP, the workspace keeps thread 0's value and diagnostic record
      )CLEAR
clear ws
      ⎕TRAP←⊂11 'N'
      ⎕SIGNAL 5
LENGTH ERROR
|      ⎕SIGNAL 5
|      ∧
      ⎕FX 'z←t x;⎕TRAP' '⎕TRAP←⊂4 ''N''' 'z←0 ⎕SAVE x'
t
      ⎕TSYNC t&'inthread'
1
      )LOAD inthread
DIR/inthread.vws saved TIME
      ⍴⎕TRAP
1
      ⎕TRAP
  11 N 
      ⎕DMX.EN
5
