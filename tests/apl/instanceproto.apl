#! -q
      ⍝ the fill item of an empty array of instances is a new instance made by the class's niladic constructor, whichever primitive takes it; each made fill runs its destructor once
      ⎕FIX ':Class FP' ':Field Public Shared Made←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←42 ⋄ Made+←1' '∇' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕V' '∇' ':EndClass'
      k←⎕NEW FP ⋄ k.V←1 ⋄ FP.Made←0
      (⊃0⍴k).V
42
gone 42
      (2↑k).V
1 42
gone 42
      (¯3↑,k).V
42 42 1
gone 42
gone 42
      (2 2↑1 1⍴k).V
 1 42
42 42
gone 42
gone 42
gone 42
      (⊃1↓,k).V
42
gone 42
      (⊃0⍴⊂k).V
42
gone 42
      (2⊃⊃0⍴⊂1 k).V
42
gone 42
      FP.Made
10
      ⍝ mix of an empty vector of enclosed instances: an empty result whose first item is a fill
      x←↑0⍴⊂k ⋄ ⍴x
0
      (⊃x).V
42
gone 42
      x←0
      ⍝ each over an empty argument runs its operand once on a made fill
      ⍴{⍵.V}¨0⍴k
0
gone 42
      ⍴(0⍴k){⍺.V+⍵}¨⍬
0
gone 42
      ⍴⍬{⍺+⍵.V}¨0⍴k
0
gone 42
      FP.Made
14
      k.V
1
      k←0
gone 1
      ⍝ a class without constructors: the fill has the fields' first values
      ⎕FIX ':Class FN' ':Field Public V←5' ':Field Public W←''ab''' ':EndClass'
      n←⎕NEW FN ⋄ n.V←1
      (⊃0⍴n).(V W)
5  ab 
      (3↑n).V
1 5 5
      ⍝ a class whose constructors all take an argument has no fill
      ⎕FIX ':Class FA' '∇Make x' ':Implements Constructor' ':Access Public' '∇' ':EndClass'
      a←⎕NEW FA 1
      ⊃0⍴a
LENGTH ERROR: No matching constructor
|      ⊃0⍴a
|      ∧
      1↑0⍴a
LENGTH ERROR: No matching constructor
|      1↑0⍴a
|       ∧
      {⍵}¨0⍴a
LENGTH ERROR: No matching constructor
|      {⍵}¨0⍴a
|         ∧
      ⍝ an error in the constructor suspends it; resumed, the fill is made and the primitive goes on
      ⎕FIX ':Class FE' ':Field Public Shared D←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←6÷D' '∇' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕V' '∇' ':EndClass'
      FE.D←1 ⋄ e←⎕NEW FE ⋄ FE.D←0
      z←(2↑e).V
DOMAIN ERROR: Divide by zero
Make[3] V←6÷D
|           ∧
      )si
Make[3]*
      #.FE.D←3
      →⎕LC
gone 2
      z
6 2
      )si
      ⍝ cleared while suspended: the statement ends, and the half-made fill runs no destructor
      FE.D←0 ⋄ z←(⊃0⍴e).V
DOMAIN ERROR: Divide by zero
Make[3] V←6÷D
|           ∧
      )reset
      )si
      z
6 2
      ⍝ under each the same; the operand then runs on the fill
      FE.D←0 ⋄ z←{⎕←⍵.V×10}¨0⍴e
DOMAIN ERROR: Divide by zero
Make[3] V←6÷D
|           ∧
      #.FE.D←2
      →⎕LC
30
gone 3
      ⍴z
0
      e←0
gone 6
      ⍝ fixing the class again: an existing empty array's fill is an instance of the new class
      ⎕FIX ':Class FR' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←1' '∇' ':EndClass'
      r←0⍴⎕NEW FR
      ⎕FIX ':Class FR' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←2' '∇' ':EndClass'
      (⊃r).V
2
      ⎕FIX ':Class FR' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←÷0' '∇' ':EndClass'
      ⊃r
DOMAIN ERROR: Divide by zero
Make[3] V←÷0
|          ∧
      )reset
      ⍝ a derived class without a constructor of its own: the fill is made by its base's, and its destructors run derived first, then base, once each
      ⎕FIX ':Class FB' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←7' '∇' '∇Gone' ':Implements Destructor' '⎕←''base gone''' '∇' ':EndClass'
      ⎕FIX ':Class FD:FB' ':Field Public W←1' '∇Gone' ':Implements Destructor' '⎕←''derived gone''' '∇' ':EndClass'
      d←⎕NEW FD ⋄ d.V←0 ⋄ d.W←2
      (⊃0⍴d).(V W)
7 1
derived gone
base gone
      (⎕CLASS ⊃0⍴d)≡⎕CLASS d
1
derived gone
base gone
      d←0
derived gone
base gone
      ⍝ names that system functions mix from a nested list: a fill of instances makes no instance, and the list is refused as one with any other item that is not a name
      ⎕FIX ':Class FM' ':Field Public Shared Made←0' '∇Make' ':Implements Constructor' ':Access Public' 'Made+←1' '∇' ':EndClass'
      m←⎕NEW FM ⋄ FM.Made←0
      ('abc' (0⍴m)) ⎕CY 'nows'
DOMAIN ERROR
|      ('abc'(0⍴m))⎕CY'nows'
|                  ∧
      ('abc' 5) ⎕CY 'nows'
DOMAIN ERROR
|      ('abc' 5)⎕CY'nows'
|               ∧
      ⎕SIGNAL ⊂('EN' 11) m
DOMAIN ERROR: Unexpected name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 11)m
|      ∧
      ⎕SIGNAL ⊂('EN' 11) (0⍴m)
DOMAIN ERROR: Unexpected name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 11)(0⍴m)
|      ∧
      ⎕SIGNAL ⊂('EN' 11) 5
DOMAIN ERROR: Unexpected name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 11)5
|      ∧
      ⎕SIGNAL ⊂(m 11) (1 2 3)
LENGTH ERROR: Incorrect ⎕DMX specification format
|      ⎕SIGNAL⊂(m 11)(1 2 3)
|      ∧
      2(400⌶)'abc' (0⍴m)
DOMAIN ERROR
|      2(400⌶)'abc'(0⍴m)
|       ∧
      FM.Made
0
      ⍝ a fill's constructor that signals: the error is the statement's that asked for the fill, as ⎕NEW's is, and a trap there takes it
      ⎕FIX ':Class FS' ':Field Public Shared S←0' '∇Make' ':Implements Constructor' ':Access Public' '→(S=0)/0' '''no fill''⎕SIGNAL S' '∇' ':EndClass'
      s←⎕NEW FS ⋄ FS.S←500
      z←1↑0⍴s
no fill
|      z←1↑0⍴s
|         ∧
      z←⎕NEW FS
no fill
|      z←⎕NEW FS
|        ∧
      ⎕FX 'r←tk x' 'r←1↑x'
tk
      tk 0⍴s
no fill
tk[1] r←1↑x
|         ∧
      )si
tk[1]*
      )reset
      {500::⎕DMX.(EN EM) ⋄ 1↑⍵}0⍴s
500  no fill 
      ⎕FX 'r←tt x' ':Trap 500' 'r←1↑x' ':Else' 'r←⎕DMX.EM' ':EndTrap'
tt
      tt 0⍴s
no fill
      FS.S←0 ⋄ ⍴tt 0⍴s
1
