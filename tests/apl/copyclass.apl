#! -q
#in a fresh directory
      ⍝ classes copy out of a saved workspace: each is made again from its
      ⍝ source lines in the namespace it is copied into
      ⎕FIX ':Class A' ':Field Public Shared k←1' '∇ r←Name' ':Access Public Shared' 'r←''A''' '∇' ':EndClass'
      ⎕FIX ':Class B : A' '∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' ':EndClass'
      ⎕FIX ':Namespace N' ':Class Inner' '∇ r←Hi' ':Access Public Shared' 'r←''hi''' '∇' ':EndClass' ':EndNamespace'
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ ns.sub←⎕NS '' ⋄ ns.sub.k←A
      pair←A A ⋄ A.k←7
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      'A' ⎕CY 'cls'
      ⎕NC 'A' 'pair'
9.4 0
      A.Name
A
      ⍝ made again: a shared field starts from its first value
      A.k
1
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
N 
ns
      B.Twice 5
10
      (⎕NEW B).Name
A
      )SI
