#! -q
      ⍝ ⎕NSI names an instance by its class in brackets, within the space the instance was made in
      ⎕FIX ':Class NP' '∇r←Go' ':Access Public' 'r←⎕NSI' '∇' '∇r←Via' ':Access Public' 'r←Go' '∇' '∇r←Other x' ':Access Public' 'r←x.Go' '∇' ':EndClass'
      k←⎕NEW NP
      k.Go
 # 
      k.Via
 #.[NP]  # 
      'a'⎕NS'' ⋄ a.(k←⎕NEW #.NP)
#.a.[NP]
      a.k.Via
 #.a.[NP]  # 
      k.Other a.k
 #.[NP]  # 
      ⍝ the display of an instance and its full name read the same
      k
#.[NP]
      a.k (⎕NEW NP)
 #.a.[NP]  #.[NP] 
      ⎕FIX ':Namespace NQ' ':Class In' '∇r←Via' ':Access Public' 'r←Go' '∇' '∇r←Go' ':Access Public' 'r←⎕NSI' '∇' ':EndClass' ':EndNamespace'
      j←⎕NEW NQ.In
      j.Via
 #.[In]  # 
      ⍝ an unnamed namespace still shows as before
      ⎕NS''
#.[Namespace]
      ⍝ a running method's space in the state indicator
      ⎕FIX ':Class NS' '∇Go' ':Access Public' '÷0' '∇' ':EndClass'
      (⎕NEW NS).Go
DOMAIN ERROR: Divide by zero
Go[2] ÷0
|      ∧
      )ns
#.[NS]
      ⎕NSI
 # 
      )reset
