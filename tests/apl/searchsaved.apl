#! -q
#in a fresh directory
      ⍝ a search waiting on its suspended function is saved with it, and goes on after a load
      ⎕FX 'z←f m' '{}÷n' 'n←n-1' 'z←m.Match,''!'''
f
      n←0
      'a' ⎕R f ⊢'xaya'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SAVE one
one.vws saved TIME
      )RESET
      )LOAD one
DIR/one.vws saved TIME
      )SI
f[1]*
      n←9
      →⎕LC
xa!ya!
      )SI
      ⍝ in a defined function, failing again after the load: saved and loaded again
      ⎕FX 'z←g' 'z←''<'',((,''a'')''bb'' ⎕R f⍠''Mode'' ''D''⊢''xa'' ''bb b'' ''a''),''>'''
g
      n←0
      g
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SAVE two
two.vws saved TIME
      )RESET
      )LOAD two
DIR/two.vws saved TIME
      n←1
      →⎕LC
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
g[1]
      )SAVE two
two.vws saved TIME
      )RESET
      )LOAD two
DIR/two.vws saved TIME
      n←9
      →⎕LC
< xa!  bb! b  a! >
      )SI
      ⍝ ⎕S: the items found before the save, the value assigned after the load
      n←0
      x←'a' ⎕S {⍵.BlockNum,⍵.Offsets,⊂f ⍵} ⊢'xa' 'ya' 'zza'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SAVE three
three.vws saved TIME
      )RESET
      )LOAD three
DIR/three.vws saved TIME
      n←1
      →⎕LC
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      n←9
      →⎕LC
      x
 0 1  a!   1 1  a!   2 2  a!  
      ⍝ two searches waiting, one in the other's function
      n←0
      'a' ⎕R {'b' ⎕R f ⊢⍵.Match,'b'} ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      'c' ⎕S f ⊢'yc'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
f[1]*
{}[0]
      )SAVE four
four.vws saved TIME
      )RESET
      )LOAD four
DIR/four.vws saved TIME
      )SI
f[1]*
f[1]*
{}[0]
      n←9
      →⎕LC
 c! 
      )SI
f[1]*
{}[0]
      →⎕LC
xab!
      )SI
      ⍝ ⎕SAVE saves a waiting search too; → after the load ends it
      n←0
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      ⎕SAVE 'five'
1
      )RESET
      )LOAD five
DIR/five.vws saved TIME
      )SI
f[1]*
      →
      )SI
      n←9
      'a' ⎕R f ⊢'xa'
xa!
