#! -q
#in a fresh directory
      ⍝ ⎕SAVE in a running function saves its frames; a load goes on at the newest suspension under them
      ⎕FX 'z←t;v' 'v←5' 'z←⎕SAVE ''w''' 'z←z,v'
t
      v←1
      t
1 5
      )LOAD w
DIR/w.vws saved TIME
      )SI
      v
1
      z
VALUE ERROR: Undefined name: z
|      z
|      ∧
      ⍝ two levels deep, over a suspended function: that suspension stays
      ⎕FX 'z←u' 'z←t'
u
      ⎕FX 's' '÷0'
s
      s
DOMAIN ERROR: Divide by zero
s[1] ÷0
|     ∧
      u
1 5
      )LOAD w
DIR/w.vws saved TIME
      )SI
s[1]*
      v
1
      →
      )SI
      ⍝ a dfn, and ⎕LOAD from the session
      {⎕SAVE ⍵}'w'
1
      ⎕LOAD 'w'
      )SI
      ⎕WSID
DIR/w
      2+2
4
      ⍝ ⎕LX runs at the top level, not inside the function that saved
      ⎕LX←'⍴⎕SI'
      t
1 5
      )LOAD w
DIR/w.vws saved TIME
0
