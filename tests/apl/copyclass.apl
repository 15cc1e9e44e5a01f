#! -q
#in a fresh directory
      ⍝ classes copy out of a saved workspace: each is made again from its
      ⍝ source lines in the namespace it is copied into
      ⎕FIX ':Class A' ':Field Public Shared k←1' '∇ r←Name' ':Access Public Shared' 'r←''A''' '∇' ':EndClass'
      ⎕FIX ':Class B : A' '∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' ':EndClass'
      ⎕FIX ':Namespace N' ':Class Inner' '∇ r←Hi' ':Access Public Shared' 'r←''hi''' '∇' ':EndClass' ':EndNamespace'
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ ns.sub←⎕NS '' ⋄ ns.sub.k←A
      pair←A A ⋄ A.k←7
      ⎕FIX ':Class F' ':Field Public Shared s' ':Field Public d←5' ':Field Public Shared t←1 2' ':EndClass'
      F.s←'set later' ⋄ F.t←A F
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      'A' ⎕CY 'cls'
      ⎕NC 'A' 'pair'
9.4 0
      A.Name
A
      ⍝ made again, it keeps the values its fields held
      A.k
7
      ↑⎕SRC A
:Class A                
:Field Public Shared k←1
∇ r←Name                
:Access Public Shared   
r←'A'                   
∇                       
:EndClass               
      (⎕NEW A).Name
A
      ⍝ a derived class copied after its base
      'A' ⎕CY 'cls'
      'B' ⎕CY 'cls'
      B.Twice 4
8
      B.Name
A
      ⍝ a class held twice arrives as one class
      'pair' ⎕CY 'cls'
      =/pair
1
      pair[1].Name
A
      ⍝ a class met inside a namespace is made in the copy of that namespace
      'ns' ⎕CY 'cls'
      ns.v
1 2 3
      ⎕NC 'ns.sub.k' 'ns.v'
9.4 2.1
      ns.sub.k.Name
A
      ns.sub.k≡A
0
      ⍝ a class of a namespace script
      )COPY cls N
DIR/cls.vws saved TIME
      N.Inner.Hi
hi
      N.Inner
#.N.Inner
      ⍝ the whole workspace, base after derived class in the names' order
      )CLEAR
clear ws
      )COPY cls
DIR/cls.vws saved TIME
      ⎕NL 9
A 
B 
F 
N 
ns
      B.Twice 5
10
      (⎕NEW B).Name
A
      )SI
      ⍝ a field given its value after the class was fixed, an instance field's
      ⍝ default, and a field holding another class and its own
      )CLEAR
clear ws
      (2 1⍴'FA') ⎕CY 'cls'
      F.s
set later
      (⎕NEW F).d
5
      (⊃F.t).k
7
      F.t[2]≡F
1
      F.t[2].s
set later
