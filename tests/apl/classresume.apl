#! -q
#in a fresh directory
      ⍝ a method called through a cast view or through ⎕BASE stops on an error
      ⍝ in a function it calls; the stack shows the method, and → resumes it
      ⍝ and returns its result through the view or base call
      d←0
      ⎕FX 'r←g x' 'r←x÷d'
g
      ⎕FIX ':Class P' '∇r←f x' ':Access Public' 'r←''P'',#.g x' '∇' ':EndClass'
      ⎕FIX ':Class Q:P' '∇r←f x' ':Access Public' 'r←''Q'',x' '∇' '∇r←h x' ':Access Public' 'r←⎕BASE.f x' '∇' ':EndClass'
      q←⎕NEW Q
      (P ⎕CLASS q).f 4
DOMAIN ERROR: Divide by zero
g[1] r←x÷d
|        ∧
      )SI
g[1]*
f[2]
      ⎕XSI
 #.g  #.P.f 
      d←2
      →⎕LC
P 2
      )SI
      d←0
      q.h 8
DOMAIN ERROR: Divide by zero
g[1] r←x÷d
|        ∧
      )SI
g[1]*
f[2]
h[2]
      ⎕XSI
 #.g  #.P.f  #.Q.h 
      d←4
      →⎕LC
P 2
      )SI
      ⍝ the view and base call are over: the derived method answers again
      q.f 1
Q 1
      (P ⎕CLASS q).f 6
P 1.5
      ⍝ a base call stopped in the middle is saved, loaded and resumed
      d←0
      q.h 8
DOMAIN ERROR: Divide by zero
g[1] r←x÷d
|        ∧
      )SAVE stopped
stopped.vws saved TIME
      )CLEAR
clear ws
      )LOAD stopped
DIR/stopped.vws saved TIME
      )SI
g[1]*
f[2]
h[2]
      d←8
      →⎕LC
P 1
      )SI
      q.h 16
P 2
