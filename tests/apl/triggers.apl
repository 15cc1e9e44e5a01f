#! -q
      ⍝ a namespace script's trigger watches the names it lists
      ⎕FIX ':Namespace N' 'a←1 2 3' 'b←0' 'c←0' 'log←⍬' '∇t args' ':Implements Trigger a,b' 'log,←⊂args.(Name NewValue)' '∇' ':EndNamespace'
      N.a←10 20 30 ⋄ N.c←5
      N.log
  a  10 20 30  
      ⎕FX 'r←show ns' 'r←ns.log' 'ns.log←⍬'
show
      ⍝ a variable's trigger is told no OldValue, and the watched names stay variables
      ⎕FIX ':Namespace V' 'a←1' 'r←⍬' '∇t args' ':Implements Trigger a' 'r←args.⎕NL 2' '∇' ':EndNamespace'
      V.a←2
      V.r
Name    
NewValue
      V.⎕NC 'a'
2
      ⍝ indexed, selective, modified (whole and indexed) and strand assignments run it too
      show N
  a  10 20 30  
      N.a[2]←99
      show N
  a  10 99 30  
      (2↑N.a)←1 2
      show N
  a  1 2 30  
      N.b+←1
      show N
  b  1 
      N.a[3]×←2
      show N
  a  1 2 60  
      N.((a b)←'xy' 5)
 xy  5
      show N
  b  5   a  xy  
      (N.a N.c)←'z' 1
      show N
  a z 
      ⍝ assignments before a safe point run newest first
      N.a←1 ⋄ N.b←2 ⋄ N.a←3
      show N
  a  3   b  2   a  3 
      ⍝ inside a function the trigger runs before the next line
      ⎕FX 'r←f' 'N.b←42' 'r←show N'
f
      f
  b  42 
      ⍝ Indexers: the positions stored, in the index origin of the code that assigned
      ⎕FIX ':Namespace X' 'm←3 4⍴0' 'v←⍳5' 'ix←⍬' '∇t args' ':Implements Trigger m,v' 'ix←args.Indexers' '∇' ':EndNamespace'
      X.v[2 4]←0
      X.ix
2 4
      X.m[2;3]←1
      X.ix
7
      X.m[1;]←9
      X.ix
1 2 3 4
      ⎕IO←0
      X.v[0 4]←7
      X.ix
0 4
      ⎕FX 'g' '⎕IO←1' 'X.v[5]←8'
g
      g
      X.ix
5
      ⎕IO←1
      X.v←⍳3
VALUE ERROR: Undefined name: Indexers
t[2] ix←args.Indexers
|             ∧
      )RESET
      X.⎕NC 'ix'
2
      ⍝ a trigger's own assignments to what it watches do not run it again
      ⎕FIX ':Namespace S' 'a←0' 'n←0' '∇t args' ':Implements Trigger a' 'n+←1' 'a←a+100' '∇' ':EndNamespace'
      S.a←1
      S.(a n)
101 1
      ⍝ a trigger without an argument gets no TriggerArguments
      ⎕FIX ':Namespace Z' 'a←0' 'n←0' '∇t' ':Implements Trigger a' 'n+←1' '∇' ':EndNamespace'
      Z.a←1 ⋄ Z.a←2
      Z.n
2
      ⍝ a trigger on every name of its space is "*"; it is not run for what it assigns
      ⎕FIX ':Namespace G' 'log←⍬' '∇t args;q' ':Implements Trigger *' 'q←args.Name' 'log,←⊂q' '∇' ':EndNamespace'
      G.x←1 ⋄ G.y←2
      G.log
 y  x 
      ⍝ without names or "*" there is nothing to watch
      ⎕FIX ':Namespace H' 'log←⍬' '∇t args' ':Implements Trigger' 'q←args.Name' 'log,←⊂q' '∇' ':EndNamespace'
line(3,1) : error AC0022: invalid trigger target name[s] ":Implements Trigger" 
|                                                           ^
Complete: 1 error.
DOMAIN ERROR: invalid trigger target name[s]
|      ⎕FIX':Namespace H' 'log←⍬' '∇t args' ':Implements Trigger' 'q←args.Name' 'log,←⊂q' '∇' ':EndNamespace'
|      ∧
      ⎕NC 'H'
0
      ⍝ an error in a trigger suspends it at its line, in its space; the assignment stands,
      ⍝ and the trigger queued after it has run (newest first)
      ⎕FIX ':Namespace E' 'a←0' 'b←0' 'n←0' '∇t args' ':Implements Trigger a' '÷0' '∇' '∇u args' ':Implements Trigger b' 'n+←1' '∇' ':EndNamespace'
      E.a←5 ⋄ E.b←1
DOMAIN ERROR: Divide by zero
t[2] ÷0
|     ∧
      (a n) ⎕LC
 5 1  2 
      →⎕LC+1
      E.(a b n)
5 1 1
      ⍝ triggers are off for the thread with 2007⌶1 and on again with 2007⌶0
      ⎕FIX ':Namespace F' 'a←0' 'n←0' '∇t args' ':Implements Trigger a' 'n+←1' '∇' ':EndNamespace'
      2007⌶1
0
      F.a←1
      F.n
0
      2007⌶0
1
      F.a←2
      F.n
1
      2007⌶2
DOMAIN ERROR
|      2007⌶2
|          ∧
      ⍝ an operator and a function of two arguments cannot be triggers
      ⎕FIX ':Namespace R' 'a←0' 'n←0' '∇r←(f op)y' ':Implements Trigger a' 'n+←1' '∇' '∇x two y' ':Implements Trigger a' 'n+←1' '∇' ':EndNamespace'
An operator cannot act as a trigger function
A trigger function can only take a single argument
      R.a←1
      R.n
0
      R.⎕NL 3 4
op 
two
      ⍝ refixing the script replaces its triggers; a function defined afresh watches no more
      ⎕FIX ':Namespace W' 'a←0' 'log←⍬' '∇t args' ':Implements Trigger a' 'log,←⊂''one''' '∇' ':EndNamespace'
      ⎕FIX ':Namespace W' 'a←0' 'log←⍬' '∇t args' ':Implements Trigger a' 'log,←⊂''two''' '∇' ':EndNamespace'
      W.a←1
      W.log
 two 
      W.⎕FX 't args' 'log,←⊂''three'''
t
      W.a←2
      W.log
 two 
