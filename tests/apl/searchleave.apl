#! -q
#in a fresh directory
      ⍝ )LOAD and )CLEAR while a search waits on its function: the search ends with the
      ⍝ state indicator and the workspace is replaced
      ⎕FX 'z←f m' '{}÷n' 'z←m.Match,''!'''
f
      n←0 ⋄ A←1 2 3
      )SAVE one
one.vws saved TIME
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      ⍝ a workspace that is not found leaves the search waiting
      )LOAD nosuchws
ws not found
      )SI
f[1]*
      n←1
      →⎕LC
xa!
      n←0
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      'b' ⎕S f ⊢'yb'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
f[1]*
      A←5
      )LOAD one
DIR/one.vws saved TIME
      )SI
      A
1 2 3
      ⍝ the loaded workspace runs normally
      n←1
      'a' ⎕R f ⊢'xaya'
xa!ya!
      n←0
      'a' ⎕R {'b' ⎕R f ⊢⍵.Match,'b'} ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
{}[0]
      )CLEAR
clear ws
      )SI
      ⎕NC¨'f' 'n' 'A'
 0  0  0 
      )XLOAD one
DIR/one.vws saved TIME
      ⍝ from code: the file is looked for first, in place
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      ⎕LOAD 'nosuchws'
DOMAIN ERROR: Load failed
|      ⎕LOAD'nosuchws'
|      ∧
      )SI
f[1]*
      A←7
      ⎕LOAD 'one'
      )SI
      A
1 2 3
      n←0
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      ⎕CLEAR
      )SI
      ⎕NC 'f'
0
      ⍝ while the function runs, also in a search within the function
      )LOAD one
DIR/one.vws saved TIME
      'a' ⎕R {'b' ⎕R {⎕CLEAR} ⊢'b'} ⊢'xa'
      ⎕NC 'f'
0
      )LOAD one
DIR/one.vws saved TIME
      A←8
      'a' ⎕R {⎕LOAD 'one'} ⊢'xa'
      A
1 2 3
      ⍝ saved without the state indicator while a search waits: loaded without it
      n←0
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      0 ⎕SAVE 'two'
1
      )SI
f[1]*
      n←2
      →⎕LC
xa!
      )LOAD two
DIR/two.vws saved TIME
      )SI
      n
0
      ⍝ a plain native call (800⌶) holds the workspace: refused, as are loads under it
      ⎕FX 'g' '⎕CLEAR'
g
      ⎕FX 'h' '⎕LOAD ''one'''
h
      ⎕FX 'z←s' 'z←0 ⎕SAVE ''three'''
s
      800⌶'g'
DOMAIN ERROR: Active calls to or from external functions or certain callbacks are present
g[1] ⎕CLEAR
     ∧
      800⌶'h'
DOMAIN ERROR: Active calls to or from external functions or certain callbacks are present
h[1] ⎕LOAD'one'
     ∧
      800⌶'s'
DOMAIN ERROR: Active calls to or from external functions or certain callbacks are present
s[1] z←0 ⎕SAVE'three'
|         ∧
      )SI
