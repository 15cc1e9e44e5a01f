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
      ⍝ a plain native call (800⌶) lets go as well: a clear or a load from its function
      ⍝ ends the call and the line that made it
      defs←{⎕FX¨('g' '⎕CLEAR')('h' '⎕LOAD ''one''')('z←s' 'z←0 ⎕SAVE ''three''')('z←t' 'z←⎕SAVE ''four''')}
      defs 0
 g  h  s  t 
      A←9 ⋄ 800⌶'g' ⋄ 'not run'
      )SI
      ⎕NC 'A' 'defs'
0 0
      )LOAD one
DIR/one.vws saved TIME
      defs←{⎕FX¨('g' '⎕CLEAR')('h' '⎕LOAD ''one''')('z←s' 'z←0 ⎕SAVE ''three''')('z←t' 'z←⎕SAVE ''four''')}
      defs 0
 g  h  s  t 
      A←9 ⋄ 800⌶'h' ⋄ 'not run'
      A
1 2 3
      ⎕NC 'defs'
0
      defs←{⎕FX¨('g' '⎕CLEAR')('h' '⎕LOAD ''one''')('z←s' 'z←0 ⎕SAVE ''three''')('z←t' 'z←⎕SAVE ''four''')}
      defs 0
 g  h  s  t 
      ⍝ saved without the state indicator the call goes on; with it, refused
      800⌶'s'
1
      800⌶'t'
DOMAIN ERROR: Active calls to or from external functions or certain callbacks are present
t[1] z←⎕SAVE'four'
|       ∧
      ⍝ under a function, and under a search waiting on its own function
      ⎕FX 'z←k' 'z←800⌶''g''' 'z←''not run'''
k
      k
      )SI
      ⎕NC 'k' 'defs'
0 0
      )LOAD one
DIR/one.vws saved TIME
      ⎕FX 'h' '⎕LOAD ''one'''
h
      A←9
      'a' ⎕R {800⌶'h'} ⊢'xa'
      A
1 2 3
      ⍝ a bare branch in the function ends the whole line quietly
      ⎕FX 'j' '→'
j
      ⎕FX 'z←m' 'z←800⌶''j''' 'z←''not run'''
m
      m ⋄ 'not run'
      )SI
      ⍝ the workspace saved under the call loads without the state indicator
      )LOAD three
DIR/three.vws saved TIME
      )SI
      ⎕NC 's'
3
