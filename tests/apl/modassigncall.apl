#! -q
      ⍝ a modifying function runs as a call of its own through the session's
      ⍝ executor: it may wait for another thread, which runs meanwhile
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      wt←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ ⍺×⍵}
      x←5 ⋄ x wt←2 ⋄ x
10
      y←1 2 3 ⋄ y[2 3]wt←10 ⋄ y
1 20 30
      y[1 1]wt←2 ⋄ y
4 20 30
      (2↑y)wt←10 ⋄ y
40 200 30
      (a b)←1 2 ⋄ (a b)wt←3 ⋄ a b
3 6
      x wt¨←1 2 ⋄ x
10 20
      ⍝ the expression's value is B, given only when taken
      z←x wt←3 ⋄ z x
3  30 60 
      ⎕←x wt←1
1
      x
30 60
      ⍝ a function's error suspends it; resumed with a result, the assignment goes on
      ⎕FX 'r←a tf b' 'r←a÷b'
tf
      x←6 ⋄ x tf←0
DOMAIN ERROR: Divide by zero
tf[1] r←a÷b
|         ∧
      )SI
·   {}[0]
&1
tf[1]*
      r←7 ⋄ →0
      )SI
·   {}[0]
&1
      x
7
      m←2 2⍴⍳4 ⋄ m[;2]tf←2 0
DOMAIN ERROR: Divide by zero
tf[1] r←a÷b
|         ∧
      r←10 20 ⋄ →0
      m
1 10
3 20
      ⍝ a function without a result
      ⎕FX 'a nr b' 'a+b'
nr
      x nr←1
8
VALUE ERROR: No result was provided when the context expected one
|      x nr←1
|        ∧
      x
7
      ⎕TKILL srv
