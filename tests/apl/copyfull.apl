#! -q MAXWS=32M
#in a fresh directory
      ⍝ a copy that runs out of room says so, keeps what it copied before, and the session goes on
      big←2e6⍴0.5 ⋄ v←'from the file'
      )SAVE src
src.vws saved TIME
      )CLEAR
clear ws
      mine←3e6⍴0.25
      )COPY src v big
DIR/src.vws saved TIME
WS FULL
copy did not complete
      v
from the file
      ⎕NL 2
mine
v   
      )PCOPY src big
DIR/src.vws saved TIME
WS FULL
copy did not complete
      'big' ⎕CY 'src'
WS FULL
|      'big'⎕CY'src'
|           ∧
      1+1
2
