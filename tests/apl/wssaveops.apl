#! -q
#in a fresh directory
      ⍝ ⎕SAVE in an operand of key, at, stencil and ⎕R ⎕S: a load goes on in the operator where the save stopped
      ⍝ key: the operand sees the function's locals; the groups before the save keep their values and the last goes on with 0
      v←1
      ⎕FX 'z←k;v' 'v←5' 'z←1 1 2{⍺,v,⎕SAVE ''w''}⌸''abc''' 'z←z,v'
k
      k
1 5 1 5
2 5 1 5
      )LOAD w
DIR/w.vws saved TIME
1 5 1 5
2 5 0 5
      )SI
      v
1
      ⍝ at: in its left operand (with and without ⍺) and in its selection function
      ⎕FX 'z←a' 'z←{⍵×⎕SAVE ''w''}@{⍵>3}⊢3 4 5' 'z←z,9'
a
      a
3 4 5 9
      )LOAD w
DIR/w.vws saved TIME
3 0 0 9
      ⎕FX 'z←a' 'z←10 20{⍺+⍵×⎕SAVE ''w''}@2 3⊢3 4 5' 'z←z,9'
a
      a
3 14 25 9
      )LOAD w
DIR/w.vws saved TIME
3 10 20 9
      ⎕FX 'z←a' 'z←0@{⍵∧⎕SAVE ''w''}⊢1 1 0' 'z←z,9'
a
      a
0 0 0 9
      )LOAD w
DIR/w.vws saved TIME
1 1 0 9
      )SI
      ⍝ stencil
      ⎕FX 'z←s' 'z←{(+/⍵)×⎕SAVE ''w''}⌺3⊢1 2 3' 'z←z,9'
s
      s
3 6 5 9
      )LOAD w
DIR/w.vws saved TIME
3 6 0 9
      )SI
      ⍝ the function of ⎕R and ⎕S: the matches before the save keep their results
      ⎕FX 'z←r;v' 'v←5' 'z←''a''⎕R{⍵.Match,⍕v×⎕SAVE ''w''}''xaya''' 'z←z,⍕v'
r
      r
xa5ya55
      )LOAD w
DIR/w.vws saved TIME
xa5ya05
      )SI
      ⍝ the loaded thread is free to wait again once the search has ended
      ⎕TSYNC {⍵}&7
7
      ⎕FX 'z←r' 'z←''a''⎕S{⍵.Offsets,⎕SAVE ''w''}''xaya''' 'z←z,9'
r
      r
 1 1  3 1  9
      )LOAD w
DIR/w.vws saved TIME
 1 1  3 0  9
      )SI
      ⍝ compiled code: a save with or without the state indicator is refused while a compiled call is on it
      c←{(⍺ ⎕SAVE ⍵),9}
      2(400⌶)'c'
      1(400⌶)'c'
1
      1 c 'x'
DOMAIN ERROR: There are pendent compiled functions
|      c←{(⍺ ⎕SAVE ⍵),9}
|            ∧
      ⎕DMX.Message
There are pendent compiled functions
      0 c 'x'
DOMAIN ERROR: There are pendent compiled functions
|      c←{(⍺ ⎕SAVE ⍵),9}
|            ∧
      ⎕NEXISTS 'x.vws'
0
      ⍝ also pendent under a suspended function: )SAVE and )CONTINUE refuse, ⎕WSID stays
      ⎕FX 'z←g x' 'z←÷x'
g
      p←{(g ⍵),8}
      2(400⌶)'p'
      1(400⌶)'p'
1
      p 0
DOMAIN ERROR: Divide by zero
g[1] z←÷x
|       ∧
      )SAVE x
Cannot perform operation with pendent compiled functions.
      ⎕SAVE 'x'
DOMAIN ERROR: There are pendent compiled functions
|      ⎕SAVE'x'
|      ∧
      )CONTINUE
Cannot perform operation with pendent compiled functions.
 From
      ⎕WSID
DIR/w
      ⎕NEXISTS 'x.vws' 'CONTINUE.vws'
0 0
      ⍝ with the call gone the compiled function is saved and runs after the load
      )RESET
      )SAVE x
x.vws saved TIME
      )LOAD x
DIR/x.vws saved TIME
      p 2
0.5 8
      ⍝ threads: another thread running, or a save made in a thread other than the first (also a future's)
      t←{⎕TGET 99}&0
      ⎕SAVE 'y'
DOMAIN ERROR: Threads are running
|      ⎕SAVE'y'
|      ∧
      ⎕TKILL t
      ⎕TSYNC {0::⎕DMX.Message ⋄ ⎕SAVE ⍵}&'y'
Threads are running
      ⎕FX 'z←sv x' 'z←⎕SAVE x'
sv
      703⌶'sv' 'y'
FUTURE ERROR: DOMAIN ERROR: sv[1] z←⎕SAVE x
|      703⌶'sv' 'y'
|      ∧
      ⎕NEXISTS 'y.vws'
0
