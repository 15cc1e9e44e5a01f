#! -q
#in a fresh directory
      ⍝ modified assignment with a dfn or a derived function: the target takes
      ⍝ target f B, and the expression's value is B
      v←1 2 3
      v{⍺+⍵}←1
      v
2 3 4
      z←(v{⍺×⍵}←3) ⋄ z v
3  6 9 12 
      m←2 2⍴⍳4 ⋄ m+.×←m ⋄ m
 7 10
15 22
      v←1 2 3 ⋄ v{⍺,⍵}¨←0 ⋄ v
 1 0  2 0  3 0 
      ⍝ selections, a strand of names and a namespace member
      w←⍳3 ⋄ w[2]{⍺+⍵}←10 ⋄ w
1 12 3
      w[1 1]{⍺+⍵}←5 ⋄ w
11 12 3
      (a b)←1 2 ⋄ (a b){⍺+⍵}←10 ⋄ a b
11 12
      ns←⎕NS'' ⋄ ns.q←5 ⋄ ns.q{⍺×⍵}←3 ⋄ ns.q
15
      ⍝ inside a function, with the function's locals
      ⎕FX 'r←scale x;k' 'k←x ⋄ r←1 2 3 ⋄ r{⍺×k×⍵}←2'
scale
      scale 10
20 40 60
      ⍝ an error in the function leaves the target as it was
      w{÷⍵}←0
DOMAIN ERROR: Divide by zero
|      w{÷⍵}←0
|        ∧
      w
11 12 3
      w{⍺+⍵}←'a'
DOMAIN ERROR
|      w{⍺+⍵}←'a'
|         ∧
      w
11 12 3
      ⍝ an error in a function it calls suspends there; resumed, the
      ⍝ assignment completes; cleared, the assignment goes with it
      ⎕FX 'r←a h b' 'r←a÷b'
h
      w←10 20 ⋄ w{⍺ h ⍵}←0
DOMAIN ERROR: Divide by zero
h[1] r←a÷b
|        ∧
      )SI
h[1]*
{}[0]
      b←2
      →⎕LC
      w
5 10
      )SI
      w{⍺ h ⍵}←0
DOMAIN ERROR: Divide by zero
h[1] r←a÷b
|        ∧
      )RESET
      w
5 10
      ⍝ a function without a result
      w{}←1
VALUE ERROR: No result was provided when the context expected one
|      w{}←1
|       ∧
      w
5 10
      ⍝ a primitive (here commuted) whose result has fills of instances makes them
      ⍝ as ⎕NEW does, its constructors run through the executor: an error suspends
      ⍝ one, the workspace can be saved meanwhile, and once resumed (loaded, too)
      ⍝ the assignment goes on where it waited
      ⎕FIX ':Class FE' ':Field Public Shared D←0' ':Field Public Shared N←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'N+←1' 'V←N÷D' 'D←0' '∇' ':EndClass'
      FE.D←1 ⋄ e←⎕NEW FE ⋄ FE.D←0
      z←,e ⋄ z↑⍨←3 ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )SI
Make[4]*
      )SAVE ma
ma.vws saved TIME
      )LOAD ma
DIR/ma.vws saved TIME
      )SI
Make[4]*
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
after
      z.V
1 2 3
      ⍝ a strand: the names before the one that waited keep their new values
      a←b←,e ⋄ FE.D←1 ⋄ ⎕←(a b)↑⍨←2 3
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )SAVE ma
ma.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
2 3
      a.V
1 4
      b.V
1 5 6
      ⍝ selections: a gather, the same position twice (each time on the value
      ⍝ stored before), and a pick
      y←e e ⋄ y[,2]\⍨←0 ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )SAVE ma
ma.vws saved TIME
      #.FE.D←1
      →⎕LC
after
      y.V
1 7
      FE.D←1 ⋄ y[1 1]\⍨←0 ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )SAVE ma
ma.vws saved TIME
      #.FE.D←1
      →⎕LC
after
      y.V
9 7
      FE.D←0 ⋄ y←(,e)(,e) ⋄ (2⊃y)↑⍨←3 ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
after
      (2⊃y).V
1 10 11
      ⍝ cleared while one waits: the target keeps the value it had
      FE.D←0 ⋄ z←,e ⋄ z↑⍨←2 ⋄ ⎕←'not here'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )RESET
      z.V
1
      )SI
      ⍝ in compiled code too
      ⎕FX 'tm←{' 'a←⍵' 'a↑⍨←3' 'a' '}'
tm
      2(400⌶)'tm'
      1(400⌶)'tm'
1
      FE.D←1 ⋄ z←tm ,e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )SI
Make[4]*
tm[2]
      #.FE.D←1
      →⎕LC
after
      z.V
1 13 14
