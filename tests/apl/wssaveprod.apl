#! -q
#in a fresh directory
      ⍝ ⎕SAVE in a defined operand of outer product, inner product and trains: a load goes on in the operator
      ⍝ where the save stopped; the application being handled gets 0, those before keep their values
      v←1
      ⎕FX 'z←x f y' 'z←x+v×y×⎕SAVE ''w'''
f
      ⍝ outer product with a defined function: the last pair is 2 f 4
      ⎕FX 'z←o;v' 'v←5' 'z←1 2∘.f 3 4' 'z←z,9'
o
      o
16 21 9
17 22 9
      )LOAD w
DIR/w.vws saved TIME
16 21 9
17  2 9
      )SI
      v
1
      ⍝ inner product, in its right operand (the first pair is the last handled) and in its left (the last reduction step)
      ⎕FX 'z←i;v' 'v←5' 'z←1 2 3{⍺+⍵}.{⍺×v×⍵×⎕SAVE ''w''}4 5 6' 'z←z,9'
i
      i
160 9
      )LOAD w
DIR/w.vws saved TIME
140 9
      ⎕FX 'z←i2;v' 'v←5' 'z←1 2 3{⍺+v×⍵×⎕SAVE ''w''}.×4 5 6' 'z←z,9'
i2
      i2
504 9
      )LOAD w
DIR/w.vws saved TIME
4 9
      ⍝ trains: a fork's middle tine, an array-headed fork, an atop
      ⎕FX 'z←t;v' 'v←5' 'z←(⊢,{v×⍵×⎕SAVE ''w''},⊢)3' 'z←z,9'
t
      t
3 15 3 9
      )LOAD w
DIR/w.vws saved TIME
3 0 3 9
      ⎕FX 'z←t2;v' 'v←5' 'z←(1 2{⍺,v,⎕SAVE ''w''}⊢)3' 'z←z,9'
t2
      t2
1 2 5 1 9
      )LOAD w
DIR/w.vws saved TIME
1 2 5 0 9
      ⎕FX 'z←t3;v' 'v←5' 'z←(-{v×⍵×⎕SAVE ''w''})3' 'z←z,9'
t3
      t3
¯15 9
      )LOAD w
DIR/w.vws saved TIME
0 9
      )SI
      v
1
