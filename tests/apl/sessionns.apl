#! -q
#in a fresh directory
      ⍝ the session namespace is there from the start: no parent, its ## itself
      ⎕SE
⎕SE
      ⎕SE.##
⎕SE
      ⎕SE.x←1 ⋄ ⎕SE.x
1
      ⎕SE.⎕NL 2
x
      ⎕SE.f←{⍵+⎕SE.x} ⋄ ⎕SE.f 2
3
      ⎕CS '⎕SE' ⋄ ⎕THIS ⋄ ⎕CS '##' ⋄ ⎕THIS ⋄ ⎕CS '#'
⎕SE
⎕SE
      ⍝ it is not the workspace's: no value for it, no copy of it
      ⎕SE←1
SYNTAX ERROR
|      ⎕SE←1
|         ∧
      ⎕OR ⎕SE
DOMAIN ERROR: Use of ⎕SE is inappropriate
|      ⎕OR ⎕SE
|      ∧
      ⎕NS ⎕SE
DOMAIN ERROR: Use of ⎕SE is inappropriate
|      ⎕NS ⎕SE
|      ∧
      ⍝ it stays the session's across a clear, a save and a load
      y←5 ⋄ ⎕SE.sub←⎕NS'' ⋄ ⎕SE.sub.z←7
      )SAVE ws
ws.vws saved TIME
      )CLEAR
clear ws
      ⎕SE.x ⎕SE.sub.z
1 7
      ⎕SE.x←2
      )LOAD ws
DIR/ws.vws saved TIME
      y ⎕SE.x ⎕SE.sub.z
5 2 7
      ⎕SE ⎕SE.##
 ⎕SE  ⎕SE 
      ⍝ a workspace saved with its session brings that session
      )SAVE -andse wsse
wsse.vws saved TIME
      ⎕SE.x←3
      )LOAD wsse
DIR/wsse.vws saved TIME
      ⎕SE.x ⎕SE.sub.z
2 7
      ⎕SE.##
⎕SE
      ⍝ ⎕CLEAR starts the session afresh: a new, empty session namespace
      ⎕CLEAR
      ⍴⎕SE.⎕NL 2
0 0
      ⎕SE.##
⎕SE
