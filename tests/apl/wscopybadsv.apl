#! -q
#in a fresh directory
      ⍝ an image whose system-variable vector is a character vector: )COPY, )PCOPY, ⎕CY and )LOAD refuse it and change nothing
      le←{256⊥⌽⍵}
      w8←{⌽(8⍴256)⊤⍵}
      ⍝ the root's slot of the vector is pointed at q's pocket, both reference counts kept exact
      ⎕FX 'patch f;t;b;base;at;old;new;⎕IO' '⎕IO←0' 't←f ⎕NTIE 0' 'b←⎕UCS ⎕NREAD t 80 (⎕NSIZE t) 0' 'base←le b[8+⍳8]' 'at←40+8×56+6' 'old←1072+(le b[at+⍳8])-base' 'new←¯32+⊃⍸(⎕UCS ''zqxjmarker'')⍷b' 'b[old+8+⍳8]←w8 ¯1+le b[old+8+⍳8]' 'b[new+8+⍳8]←w8 1+le b[new+8+⍳8]' 'b[at+⍳8]←w8 base+new-1072' '(⎕UCS b) ⎕NREPLACE t 0 80' '⎕NUNTIE t'
patch
      q←'zqxjmarker' ⋄ x←42
      )SAVE good
good.vws saved TIME
      )SAVE bad
bad.vws saved TIME
      patch 'bad.vws'
      )CLEAR
clear ws
      y←7
      )COPY bad x
DIR/bad.vws is not a ws.
      )PCOPY bad
DIR/bad.vws is not a ws.
      ⎕CY 'bad'
DOMAIN ERROR: Not a workspace
|      ⎕CY'bad'
|      ∧
      'x' ⎕CY 'bad'
DOMAIN ERROR: Not a workspace
|      'x'⎕CY'bad'
|         ∧
      ⎕NC 3 1⍴'qxy'
0 0 2
      y
7
      ⍝ a load finds the fault past the header: a clear workspace
      )LOAD bad
DIR/bad.vws is not a ws.
      y
VALUE ERROR: Undefined name: y
|      y
|      ∧
      ⍝ the same workspace unpatched copies
      )COPY good x
DIR/good.vws saved TIME
      x
42
