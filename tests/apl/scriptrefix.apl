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
