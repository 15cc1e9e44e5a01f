#! -q
#in a fresh directory
      ⍝ a class nested in a class copies with its outer class: it is the class
      ⍝ that the outer class's copy holds, with the values its fields held
      ⎕FIX ':Class O' ':Field Public Shared k←1' ':Class Inner' ':Access Public' ':Field Public Shared z←5' ':Field Public w←1' '∇r←Hi' ':Access Public Shared' 'r←z' '∇' ':EndClass' '∇r←m' ':Access Public Shared' 'r←Inner.Hi' '∇' ':EndClass'
      O.k←2 ⋄ O.Inner.z←6 ⋄ b←⎕NEW O.Inner ⋄ b.w←7 ⋄ ns←⎕NS '' ⋄ ns.b←b ⋄ ns.c←O.Inner
      )SAVE nest
nest.vws saved TIME
      )CLEAR
clear ws
      )COPY nest O
DIR/nest.vws saved TIME
      O.k O.Inner.z O.m
2 6 6
      O.Inner
#.O.Inner
      ⍝ an instance of the nested class copied with the outer class, before or after it
      )CLEAR
clear ws
      )COPY nest O b
DIR/nest.vws saved TIME
      (⊃⊃⎕CLASS b)≡O.Inner
1
      b.w b.z
7 6
      O.Inner.z←8 ⋄ b.z
8
      )CLEAR
clear ws
      (2 1⍴'bO') ⎕CY 'nest'
      (⊃⊃⎕CLASS b)≡O.Inner
1
      ⍝ the whole workspace, and a namespace holding the instance and the class
      )CLEAR
clear ws
      )COPY nest
DIR/nest.vws saved TIME
      (⊃⊃⎕CLASS b)≡O.Inner
1
      (ns.b≡b),(ns.c≡O.Inner),O.Inner.z
1 1 6
      ⍝ without its outer class: the outer class comes along unnamed
      )CLEAR
clear ws
      )COPY nest ns
DIR/nest.vws saved TIME
Copied object created an unnamed copy of a class #.O
      (⊃⊃⎕CLASS ns.b)≡ns.c
1
      ns.c.z ns.b.w ns.c.Hi
6 7 6
      ns.c
#.[Namespace].O.Inner
      ⍝ two levels down, through a private class, and an instance made inside
      )CLEAR
clear ws
      ⎕FIX ':Class T' ':Class Mid' ':Field Public Shared z←5' ':Class Deep' ':Access Public' ':Field Public Shared d←1' ':EndClass' '∇r←Hi' ':Access Public Shared' 'r←z,Deep.d' '∇' ':EndClass' '∇r←m' ':Access Public Shared' 'r←Mid.Hi' '∇' '∇set v' ':Access Public Shared' 'Mid.z←v ⋄ Mid.Deep.d←v+1' '∇' '∇r←mk' ':Access Public Shared' 'r←⎕NEW Mid.Deep' '∇' ':EndClass'
      T.set 9 ⋄ dd←T.mk
      )SAVE deep
deep.vws saved TIME
      )CLEAR
clear ws
      )COPY deep T
DIR/deep.vws saved TIME
      T.m
9 10
      )CLEAR
clear ws
      )COPY deep dd T
DIR/deep.vws saved TIME
      T.m
9 10
      ⊃⊃⎕CLASS dd
#.T.Mid.Deep
