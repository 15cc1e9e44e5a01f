#! -q
      ⍝ an error in a namespace trigger suspends the trigger at its line; the function that assigned waits on the line that assigned
      ⎕FIX ':Namespace E' 'a←0' 'n←0' '∇t args' ':Implements Trigger a' 'n+←1' '÷0' 'n+←10' '∇' ':EndNamespace'
      ⎕FX 'r←f' 'r←0' 'E.a←5' 'r←E.n'
f
      f
DOMAIN ERROR: Divide by zero
t[3] ÷0
|     ∧
      )SI
t[3]*
f[2]
      ⎕LC
3 2
      ⍝ suspended, it runs in its space; the assignment stands
      a n
5 1
      ⍝ resumed, it returns and the function goes on after the assignment
      →⎕LC+1
11
      )SI
      ⍝ )RESET clears it and the function that waits on it; the trigger's first line ran
      f
DOMAIN ERROR: Divide by zero
t[3] ÷0
|     ∧
      )RESET
      )SI
      E.n
12
      ⍝ from the session too it suspends, and → alone clears it
      E.a←6
DOMAIN ERROR: Divide by zero
t[3] ÷0
|     ∧
      )SI
t[3]*
      →
      E.(a n)
6 13
      ⍝ while it is suspended, what the session assigns runs triggers, the suspended one's too
      ⎕FIX ':Namespace W' 'a←0' 'log←⍬' '∇t args' ':Implements Trigger a' 'log,←args.NewValue' '∇' ':EndNamespace'
      E.a←7
DOMAIN ERROR: Divide by zero
t[3] ÷0
|     ∧
      #.W.a←1
      #.W.log
1
      a←8
DOMAIN ERROR: Divide by zero
t[3] ÷0
|     ∧
      )SI
t[3]*
t[3]*
      )RESET
      E.(a n)
8 15
      ⍝ :Trap and ⎕TRAP ("C") of the function that assigned take the error there
      ⎕FX 'r←g' ':Trap 11' 'E.a←9' 'r←''not trapped''' ':Else' 'r←''trapped'' ⎕EN E.a' ':EndTrap'
g
      g
 trapped  11 9
      ⎕FX 'r←h;⎕TRAP' '⎕TRAP←11 ''C'' ''→0⊣r←⎕EN''' 'E.a←10' 'r←''not trapped'''
h
      h
11
      ⎕FX 'r←k' ':Trap 3' 'E.a←11' ':Else' 'r←''trapped''' ':EndTrap' 'r←''after'''
k
      k
DOMAIN ERROR: Divide by zero
t[3] ÷0
|     ∧
      )SI
t[3]*
k[2]
      →⎕LC+1
after
      ⍝ a class field's trigger suspends in its instance, called from the method that assigned
      ⎕FIX ':Class C' ':Field Public X←0' ':Field Public seen←⍬' '∇t a;x' ':Implements Trigger X' 'seen,←a.NewValue' 'x←÷a.NewValue' '∇' '∇r←set v' ':Access Public' 'X←v' 'r←seen' '∇' ':EndClass'
      c←⎕NEW C
      c.set 0
DOMAIN ERROR: Divide by zero
t[3] x←÷a.NewValue
|       ∧
      )SI
t[3]*
set[2]
      X seen
0  0 
      →⎕LC+1
0
      c.X←0
DOMAIN ERROR: Divide by zero
t[3] x←÷a.NewValue
|       ∧
      )SI
t[3]*
      )RESET
      c.(X seen)
0  0 0 
      c.set 4
0 0 4
      ⍝ an "E" trap of the code that assigned runs with the trigger's call on
      ⍝ the stack, as it does when that code calls the function itself
      ⎕FIX ':Namespace T' 'a←0' '∇t args' ':Implements Trigger a' '÷0' '∇' ':EndNamespace'
      ⎕FX 'r←viatrigger;⎕TRAP' '⎕TRAP←11 ''E'' ''#.log,←⊂⎕SI ⋄ →0''' 'T.a←1' 'r←''after'''
viatrigger
      ⎕FX 'r←viacall;⎕TRAP' '⎕TRAP←11 ''E'' ''#.log,←⊂⎕SI ⋄ →0''' 'T.t 0' 'r←''after'''
viacall
      log←⍬
      viatrigger ⋄ viacall
after
after
      ↑log
 t  viatrigger 
 t  viacall    
      ⍝ an expression that does not go on leaves the trigger suspended
      ⎕FX 'r←stays;⎕TRAP' '⎕TRAP←11 ''E'' ''#.log←⎕SI''' 'T.a←2' 'r←''after'''
stays
      stays
      )SI
t[2]*
stays[2]
      #.log
 t  stays 
      →⎕LC+1
after
