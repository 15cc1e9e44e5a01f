#! -q
      ⍝ outer product, rank, key and reduce over empty arrays of instances: an operand run on a fill runs on a new instance made by the niladic constructor, whose destructor runs once
      ⎕FIX ':Class OF' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←42' '∇' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕V' '∇' ':EndClass'
      k←⎕NEW OF ⋄ k.V←1
      ⍴(0⍴k)∘.{⎕←⍺.V+⍵}⍳3
43
0 3
gone 42
      ⍴(⍳3)∘.{⎕←⍺+⍵.V}0⍴k
43
3 0
gone 42
      ⍴(0⍴k)∘.{⎕←⍺.V+⍵.V}0⍴k
84
0 0
gone 42
gone 42
      ⍝ the result's fill is the operand's result on the fills: an instance again, made anew when taken
      (⊃(0⍴k)∘.{⍺}⍳2).V
42
gone 42
gone 42
      ⍴{⎕←⍵.V}⍤0⊢0⍴k
42
0
gone 42
      ⍴(0⍴k){⎕←⍺.V+⍵}⍤0⊢⍬
42
0
gone 42
      (⊃{⍵}⍤1⊢0 2⍴k).V
42
gone 42
gone 42
gone 42
      ⍴{⎕←⍺.V,≢⍵}⌸0⍴k
42 0
0 2
gone 42
      ⍴(0⍴k){⎕←⍺.V,≢⍵}⌸⍬
42 0
0 2
gone 42
      ⍝ reduce: an empty result keeps the argument's fill; an empty axis needs an identity
      (⊃{⍺}/0 2⍴k).V
42
gone 42
      (⊃{⍺}⌿2 0⍴k).V
42
gone 42
      (⊃⊃,/0⍴k).V
42
gone 42
      {⍺.V+⍵.V}/0⍴k
DOMAIN ERROR
|      {⍺.V+⍵.V}/0⍴k
|              ∧
      k.V
1
      k←0
gone 1
      ⍝ a class whose constructors all take an argument has no fill for the operand
      ⎕FIX ':Class OA' '∇Make x' ':Implements Constructor' ':Access Public' '∇' ':EndClass'
      a←⎕NEW OA 1
      (0⍴a)∘.{⍺}⍳2
LENGTH ERROR: No matching constructor
|      (0⍴a)∘.{⍺}⍳2
|            ∧
      {⍵}⍤0⊢0⍴a
LENGTH ERROR: No matching constructor
|      {⍵}⍤0⊢0⍴a
|         ∧
      ⍝ an error in the constructor suspends it; resumed, the outer product goes on with the fill
      ⎕FIX ':Class OE' ':Field Public Shared D←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←6÷D' '∇' ':EndClass'
      OE.D←1 ⋄ e←⎕NEW OE ⋄ OE.D←0
      z←(0⍴e)∘.{⎕←⍺.V}⍳2
DOMAIN ERROR: Divide by zero
Make[3] V←6÷D
|           ∧
      )si
Make[3]*
      #.OE.D←3
      →⎕LC
2
      ⍴z
0 2
      )si
