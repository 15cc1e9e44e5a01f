#! -q
      ⍝ an error in a transformation function suspends it; resumed, the search goes on
      ⎕FX 'z←f m' '{}÷n' 'z←m.Match,''!'''
f
      n←0
      'a' ⎕R f ⊢'xaya'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
      n←1
      →⎕LC
xa!ya!
      ⍝ ⎕S: the function's result for each match, the one that failed among them
      n←0
      'a' ⎕S f ⊢'xaya'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      z←'?'
      →3
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      ⎕SI
 f 
      n←1
      →⎕LC
? a! 
      ⍝ → and )RESET end the search with the function
      n←0
      'a' ⎕R f ⊢'xaya'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      →
      )SI
      'a' ⎕R f ⊢'xaya'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )RESET
      )SI
      ⍝ a search started while another waits has its own frame
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      'b' ⎕R f ⊢'yb'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
f[1]*
      n←1
      →⎕LC
yb!
      )SI
f[1]*
      →⎕LC
xa!
      )SI
      ⍝ a trap of the caller takes the error as before
      ⎕FX 'z←g' ':Trap 11' 'z←''a'' ⎕R f ⊢''xaya''' ':Else' 'z←''trapped '',⎕DMX.EM' ':EndTrap'
g
      n←0
      g
trapped DOMAIN ERROR
      ⎕FX 'z←h;⎕TRAP' '⎕TRAP←11 ''C'' ''z←''''cut'''' ⋄ →0''' 'z←''a'' ⎕S f ⊢''xaya'''
h
      h
cut
      )SI
      ⍝ a function that cannot suspend: the error is reported once, where the search is
      'a' ⎕R {÷0} ⊢'xa'
DOMAIN ERROR: Divide by zero
|      'a'⎕R{÷0}⊢'xa'
|            ∧
      'a' ⎕S (÷) ⊢'xa'
DOMAIN ERROR
|      'a'⎕S(÷)⊢'xa'
|           ∧
      )SI
      'a' ⎕R {⍵.Match,''} ⊢'xaya'
xaya
      ⍝ several searches wait at once: → ends them all, )RESET 1 the newest
      n←0
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      'b' ⎕S f ⊢'yb'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      'c' ⎕R f ⊢'zc'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SI
f[1]*
f[1]*
f[1]*
      →
      )SI
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      'b' ⎕S f ⊢'yb'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )RESET 1
      )SI
f[1]*
      n←1
      →⎕LC
xa!
      )SI
      ⍝ a plain native call inside the function ends there, as before
      ⎕FX 'z←k m' 'z←800⌶''f'' m'
k
      n←0
      'a' ⎕R k ⊢'xa'
VALUE ERROR: No result was provided when the context expected one
k[1] z←800⌶'f'm
|          ∧
      )SI
k[1]*
      n←1
      →⎕LC
xa!
      ⍝ a search within a search's function, both cleared away: the next error is reported
      n←0
      'a' ⎕R {'b' ⎕R f ⊢⍵.Match,'b'} ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )RESET
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
