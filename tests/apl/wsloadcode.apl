#! -q
#in a fresh directory
      ⍝ ⎕LOAD from a function: the workspace is replaced, the caller is gone and ⎕LX runs
      ⎕LX←'''loaded'' ⋄ v' ⋄ v←42
      )SAVE lx
lx.vws saved TIME
      )CLEAR
clear ws
      ⎕FX 'go' '⎕LOAD ''lx''' '''not reached'''
go
      go
loaded
42
      'next line'
next line
      ⎕WSID
DIR/lx
      )SI
      ⍝ refusals leave the workspace as it was
      w←1
      ⎕LOAD 'nosuch'
DOMAIN ERROR: Load failed
|      ⎕LOAD'nosuch'
|      ∧
      ⎕DMX.Message
Load failed
      ⎕SH 'cd > empty.vws'
      ⎕LOAD 'empty'
DOMAIN ERROR: Not a workspace
|      ⎕LOAD'empty'
|      ∧
      ⎕DMX.Message
Not a workspace
      ⎕LOAD 249⍴'a'
DOMAIN ERROR
|      ⎕LOAD 249⍴'a'
|      ∧
      ⎕LOAD 2 2⍴'ab'
RANK ERROR
|      ⎕LOAD 2 2⍴'ab'
|      ∧
      w
1
      ⍝ from the session, a load is the same
      ⎕LOAD 'lx'
loaded
42
      ⎕NL 2
v
