#! -q
      ⍝ Errors raised by an operand that an operator's APL-coded definition runs are caught by the caller's traps, twice over, and ⎕TRAP is as it was after.
      {0::⎕EN ⋄ {⍵÷0}⌺3⊢⍵}⍳4
11
      {0::⎕EN ⋄ {⍵÷0}⌺3⊢⍵}⍳4
11
      {0::⎕EN ⋄ {⍺÷0}⌺3 3⊢⍵}3 3⍴⍳9
11
      {11::'key' ⋄ {⍵÷0}⌸⍵}⍳4
key
      {11::'key' ⋄ 1 2 1 2{⍵÷0}⌸⍵}⍳4
key
      {11::'at' ⋄ {⍵÷0}@2⊢⍵}⍳4
at
      {3::'not this one' ⋄ {⍵÷0}⌸⍵}⍳4
DOMAIN ERROR: Divide by zero
|      {3::'not this one' ⋄ {⍵÷0}⌸⍵}⍳4
|                             ∧
      ⍴⎕TRAP
0
      {0::⎕EN ⋄ {3::'inner' ⋄ {⍵÷0}⌺3⊢⍵}⍵}⍳4
11
      {0::⎕EN ⋄ {11::'inner' ⋄ {⍵÷0}⌺3⊢⍵}⍵}⍳4
inner
      ⍴⎕TRAP
0
      ⍝ A :Trap of a traditional function, and ⎕TRAP itself.
      ⎕FX 'r←f w' ':Trap 11' 'r←{⍵÷0}⌺3⊢w' ':Else' 'r←⊃⎕DM' ':EndTrap'
f
      f ⍳4
DOMAIN ERROR
      f ⍳4
DOMAIN ERROR
      ⍴⎕TRAP
0
      ⎕TRAP←11 'E' '''caught'''
      {⍵÷0}⌸⍳4
caught
      ⎕TRAP←0⍴⎕TRAP
      {⍵÷0}⌸⍳4
DOMAIN ERROR: Divide by zero
|      {⍵÷0}⌸⍳4
|        ∧
