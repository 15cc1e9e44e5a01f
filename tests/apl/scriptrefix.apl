#! -q
      ⍝ refixing a class: its instances, and those of classes derived from it, move to the new class, keeping their fields
      ⎕FIX ':Class A' ':Field Public V←1' '∇r←Who' ':Access Public' 'r←''old''' '∇' ':EndClass'
      ⎕FIX ':Class B:A' ':Field Public W←2' ':EndClass'
      a←⎕NEW A ⋄ b←⎕NEW B ⋄ a.V←10 ⋄ b.V←20 ⋄ b.W←30
      ⎕FIX ':Class A' ':Field Public V←1' ':Field Public U←5' '∇r←Who' ':Access Public' 'r←''new''' '∇' ':EndClass'
      a.Who ⋄ a.(V U) ⋄ b.Who ⋄ b.(V W U)
new
10 5
new
20 30 5
      (⎕CLASS a)≡,⊂,A
1
      (⎕CLASS b)≡(,B)(,A)
1
      (⎕INSTANCES A)≡a b
1
      ⍝ a class may not come to derive from its own derived class
      ⎕FIX ':Class A:B' ':EndClass'
line(0,0) : error AC0105: recursive class definition detected ":Class A:B" 
|                                                               ^
Complete: 1 error.
DOMAIN ERROR: recursive class definition detected
|      ⎕FIX':Class A:B' ':EndClass'
|      ∧
      a.Who
new
      ⍝ a suspended function of a class goes on in its new definition
      ⎕FIX ':Class S' '∇r←Half x' ':Access Public Shared' 'r←2÷x' '∇' ':EndClass'
      S.Half 0
DOMAIN ERROR: Divide by zero
Half[2] r←2÷x
|           ∧
      #.⎕FIX ':Class S' '∇r←Half x' ':Access Public Shared' 'r←2÷x+1' '∇' ':EndClass'
      ⎕SI ⋄ ⎕LC
 Half 
2
      →⎕LC
2
      ⍝ so does a suspended function of an instance, among the instance's fields; an error after the refix and the suspension's end leave the session sound
      ⎕FIX ':Class C' ':Field Public N←0' '∇F' ':Access Public' '⎕←''old'' N' '÷N' '⎕←''old after'' N' '∇' ':EndClass'
      i←⎕NEW C
      i.F
 old  0
DOMAIN ERROR: Divide by zero
F[3] ÷N
     ∧
      #.⎕FIX ':Class C' ':Field Public N←0' '∇F' ':Access Public' '⎕←''new'' N' '÷N' '⎕←''new after'' N' '∇' ':EndClass'
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕SI
 F 
      N←4
      →⎕LC
0.25
 new after  4
      i.F
 new  4
0.25
 new after  4
      )reset
      i.N ⋄ ⎕SI
4

      ⍝ a function of a base class suspended in an instance of a derived class goes on when the base is fixed again
      ⎕FIX ':Class B' ':Field Public M←0' '∇G' ':Access Public' '÷M' '∇' ':EndClass'
      ⎕FIX ':Class D:B' ':Field Public K←7' ':EndClass'
      d←⎕NEW D
      d.G
DOMAIN ERROR: Divide by zero
G[2] ÷M
     ∧
      #.⎕FIX ':Class B' ':Field Public M←0' '∇G' ':Access Public' '⎕←''B again'' M' 'K' '∇' ':EndClass'
      M←5
      →⎕LC
 B again  5
VALUE ERROR: Undefined name: K
G[3] K
     ∧
      )reset
      d.M
5
      ⍝ so does a destructor suspended by an error
      ⎕FIX ':Class Q' ':Field Public N←0' '∇Gone' ':Implements Destructor' '÷N' '∇' ':EndClass'
      {q←⎕NEW Q ⋄ 0}0
0
DOMAIN ERROR: Divide by zero
Gone[2] ÷N
|        ∧
      #.⎕FIX ':Class Q' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''Q gone'' N' '∇' ':EndClass'
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕SI
 Gone 
      →⎕LC
 Q gone  0
      ⎕SI

