#! -q
#in a fresh directory
      ⍝ a constructor's :Base clause runs the base class's constructor chosen by the clause's value before the rest of its own body; along a chain of three each runs its base's first
      ⎕FIX ':Class A' ':Field Public Log←⍬' '∇Make x' ':Implements Constructor' ':Access Public' 'Log,←⊂''A'' x' '∇' '∇Make0' ':Implements Constructor' ':Access Public' 'Log,←⊂''A0''' '∇' '∇Make2 (x y)' ':Implements Constructor' ':Access Public' 'Log,←⊂''A2'' x y' '∇' ':EndClass'
      ⎕FIX ':Class B:A' '∇Make x' ':Implements Constructor :Base x+1' ':Access Public' 'Log,←⊂''B'' x' '∇' ':EndClass'
      ⎕FIX ':Class C:B' '∇Make (x y)' ':Implements Constructor :Base x×y' ':Access Public' 'Log,←⊂''C'' x y' '∇' ':EndClass'
      (⎕NEW C (2 3)).Log
 A 7  B 6  C 2 3 
      ⍝ the clause's value chooses among the base's constructors as ⎕NEW's argument does; without a value the niladic one runs
      ⎕FIX ':Class P:A' '∇Make' ':Implements Constructor :Ba' ':Access Public' 'Log,←⊂''P''' '∇' ':EndClass'
      ⎕FIX ':Class Q:A' '∇Make' ':Implements Constructor :Base ''a'' ''b'' ⍝ two names' ':Access Public' 'Log,←⊂''Q''' '∇' ':EndClass'
      ⎕FIX ':Class R:A' '∇Make x' ':Implements Constructor :Base x' ':Access Public' 'Log,←⊂''R''' '∇' ':EndClass'
      (⎕NEW P).Log
 A0 P
      (⎕NEW Q).Log
  A2 ab Q
      (⎕NEW R (1 2 3)).Log
 A 1 2 3  R
      ⍝ a class without a clause runs no base constructor; ⎕NEW without an argument on a class without constructors runs its base's niladic one
      ⎕FIX ':Class S:A' '∇Make' ':Implements Constructor' ':Access Public' 'Log,←⊂''S''' '∇' ':EndClass'
      ⎕FIX ':Class E:A' ':EndClass'
      (⎕NEW S).Log
S
      (⎕NEW E).Log
 A0 
      ⍝ a value that no base constructor takes is DOMAIN ERROR in the derived constructor; none for no value runs nothing
      ⎕FIX ':Class V' '∇Make (a b)' ':Implements Constructor' ':Access Public' '∇' ':EndClass'
      ⎕FIX ':Class U:V' '∇Make' ':Implements Constructor :Base 1 2 3' ':Access Public' '∇' ':EndClass'
      ⎕FIX ':Class T:V' '∇Make' ':Implements Constructor :Base' ':Access Public' '⎕←''T made''' '∇' ':EndClass'
      u←⎕NEW U
DOMAIN ERROR
Make[1] :Implements Constructor :Base 1 2 3
|        ∧
      )si
Make[1]*
      )reset
      t←⎕NEW T
T made
      ⍝ an error in the base's constructor suspends it above the derived one; resumed, the derived body goes on and ⎕NEW yields the instance
      ⎕FIX ':Class Z' ':Field Public D←0' '∇Make' ':Implements Constructor' ':Access Public' '⎕←÷D' '∇' ':EndClass'
      ⎕FIX ':Class Y:Z' '∇Make x' ':Implements Constructor :Base' ':Access Public' '⎕←''Y'',x' '∇' ':EndClass'
      y←⎕NEW Y 5
DOMAIN ERROR: Divide by zero
Make[3] ⎕←÷D
|          ∧
      )si
Make[3]*
Make[1]
      D←4
      →⎕LC
0.25
Y 5
      y.D
4
      ⍝ so does an error in the clause's expression, which runs among the derived constructor's names
      ⎕FIX ':Class W:A' '∇Make x' ':Implements Constructor :Base ÷x' ':Access Public' 'Log,←⊂''W''' '∇' ':EndClass'
      w←⎕NEW W 0
⍎DOMAIN ERROR: Divide by zero
|      ÷x
|      ∧
      )si
Make[1]*
      x←4
      →⎕LC
      w.Log
 A 0.25 W
      ⍝ cut back, the instance was never made
      w←0 ⋄ w←⎕NEW W 0
⍎DOMAIN ERROR: Divide by zero
|      ÷x
|      ∧
      )reset
      w
0
      ⍝ suspended in the base constructor, the workspace is saved, loaded and resumed
      y←0 ⋄ y←⎕NEW Y 6
DOMAIN ERROR: Divide by zero
Make[3] ⎕←÷D
|          ∧
      )save basesusp
basesusp.vws saved TIME
      )clear
clear ws
      )load basesusp
DIR/basesusp.vws saved TIME
      )si
Make[3]*
Make[1]
      D←8
      →⎕LC
0.125
Y 6
      y.D
8
      )si
