#! -q
#in a fresh directory
      ⍝ a source workspace with one object of each kind, saved with a suspension
      v←⍳5 ⋄ t←'saved' 'text' ⋄ n←⎕NS '' ⋄ n.x←2 2⍴⍳4 ⋄ n.⎕IO←0 ⋄ n.up←# ⋄ r←#
      ⎕FX 'z←sq y' 'z←y×y+v[1]'
sq
      f←{⍵+1}
      ⎕FX 'z←(g op∆) y' 'z←g/y'
op∆
      ⎕FX 'lab' 'go:÷0'
lab
      b←⊂(⍳100)(⍳100) ⋄ sh←b,b,b ⋄ sh2←(⊂(⍳100)(⍳100)),(⊂(⍳100)(⍳100)),⊂(⍳100)(⍳100)
      (⎕SIZE 'sh')<⎕SIZE 'sh2'
1
      big←⎕SIZE 'sh'
      lab
DOMAIN ERROR: Divide by zero
lab[1] go:÷0
|          ∧
      )SAVE src
src.vws saved TIME
      )CLEAR
clear ws
      ⍝ a function comes alone: the names it uses are bound in the target
      )COPY src sq
DIR/src.vws saved TIME
      sq 3
VALUE ERROR: Undefined name: v
sq[1] z←y×y+v[1]
|            ∧
      )SIC
      ⎕NL 2 3
sq
      )COPY src sq v
DIR/src.vws saved TIME
      sq 3
12
      ⍝ names not in the image are listed first; the others are copied
      )COPY src nope t nope2
DIR/src.vws saved TIME
not found nope
not found nope2
      t
 saved  text 
      ⎕NL 2
t
v
      ⍝ a namespace with its own ⎕IO; references to the source's # are the target's
      )COPY src n r
DIR/src.vws saved TIME
      n.x
1 2
3 4
      n.⎕IO
0
      n.up≡#
1
      r≡#
1
      n.##≡#
1
      ⍝ a label of the suspended function arrives as a variable
      )COPY src go
DIR/src.vws saved TIME
      go
1
      ⎕NC 'go'
2
      )CLEAR
clear ws
      v←'mine' ⋄ ⎕FX 'z←sq y' 'z←0'
sq
      )PCOPY src v sq t
DIR/src.vws saved TIME
not copied v
not copied sq
      v
mine
      sq 5
0
      t
 saved  text 
      ⍝ without names everything comes; )COPY replaces variables and functions
      )COPY src
DIR/src.vws saved TIME
      v
1 2 3 4 5
      sq 2
6
      f 1
2
      +op∆ 1 2 3
6
      ⍝ an array held three times arrives as one copy
      (⎕SIZE 'sh')=big
1
      )CLEAR
clear ws
      ⍝ ⎕CY stops at the first missing name before anything is copied
      'x' 'nope' ⎕CY 'src'
DOMAIN ERROR: Name not found
|      'x' 'nope'⎕CY'src'
|                ∧
      ⎕DMX.Message
Name not found
      ⎕NL 2
      'v' 'nope' 'sq' ⎕CY 'src'
DOMAIN ERROR: Name not found
|      'v' 'nope' 'sq'⎕CY'src'
|                     ∧
      ⎕NL 2 3
      ('v' 'sq') ⎕CY 'src'
      v
1 2 3 4 5
      sq 1
2
      'n.⎕IO' ⎕CY 'src'
      ⎕IO
0
      '⎕SE' ⎕CY 'src'
DOMAIN ERROR: Name not found
|      '⎕SE'⎕CY'src'
|           ∧
      '⎕DMX' ⎕CY 'src'
DOMAIN ERROR: Name not found
|      '⎕DMX'⎕CY'src'
|            ∧
      'n.nope' ⎕CY 'src'
DOMAIN ERROR: Name not found
|      'n.nope'⎕CY'src'
|              ∧
      (2 1⍴'tv') ⎕CY 'src'
      t
 saved  text 
      ⎕CY 'nosuch'
DOMAIN ERROR: Workspace not found
|      ⎕CY'nosuch'
|      ∧
      ⎕DMX.Message
Workspace not found
      ⎕SH 'cd > empty.vws'
      ⎕CY 'empty'
DOMAIN ERROR: Not a workspace
|      ⎕CY'empty'
|      ∧
      ⎕DMX.Message
Not a workspace
      )COPY empty
DIR/empty.vws is not a ws.
      )COPY nosuch
ws not found.
      )COPY "src" v
DIR/src.vws saved TIME
      )COPY "src
unacceptable char
      )CLEAR
clear ws
      ⎕CY 'src'
      ⎕NL 2 3 4 9
b  
big
f  
go 
lab
n  
op∆
r  
sh 
sh2
sq 
t  
v  
      (⎕SIZE 'sh')=big
1
      ⍝ a copy that fails leaves nothing of its names for the next line
      )COPY nosuch a b
ws not found.
      1 2
1 2
      ⍝ system variables arrive as the image holds them, also the forms no assignment makes
      ⎕WSID←'other' ⋄ ⎕IO←0
      )COPY src ⎕WSID ⎕AVU ⎕USING ⎕IO
DIR/src.vws saved TIME
      ⎕WSID ⎕IO (⍴⎕AVU) (⍴⎕USING)
 src  1  256  0 
      )WSID
is src.vws
      ⎕WSID←'other' ⋄ ⎕IO←0
      ('⎕WSID' '⎕AVU' '⎕USING' '⎕IO') ⎕CY 'src'
      ⎕WSID ⎕IO (⍴⎕AVU) (⍴⎕USING)
 src  1  256  0 
      ⍝ a name asked for within a namespace of the image arrives under its own name; a name the target keeps is not replaced that way either
      )CLEAR
clear ws
      )COPY src n.x n.nope
DIR/src.vws saved TIME
not found n.nope
      x (⎕NL 2 9)
 1 2  x 
 3 4    
      'n.up' ⎕CY 'src'
      (up≡#) (⎕NL 2 9)
1  up 
   x  
      ⎕FX 'L' 'x:÷0'
L
      L
DOMAIN ERROR: Divide by zero
L[1] x:÷0
|       ∧
      )COPY src n.x
DIR/src.vws saved TIME
not copied n.x
      x
1
      'n.x' ⎕CY 'src'
DOMAIN ERROR: Name not copied
|      'n.x'⎕CY'src'
|           ∧
