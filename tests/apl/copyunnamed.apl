#! -q
#in a fresh directory
      ⍝ named namespaces held by arrays, a reference, and a namespace inside an unnamed one
      'a'⎕NS'' ⋄ a.x←1 ⋄ 'b'⎕NS'' ⋄ b.y←2 ⋄ 'a.c'⎕NS'' ⋄ a.c.z←3
      pair←a b ⋄ deep←a.c 1 ⋄ ref←a.c ⋄ w←⎕NS'' ⋄ 'k'w.⎕NS'' ⋄ hold←w.k 1 ⋄ anon←(⎕NS'') 1
      ⎕FIX ':Class A' ':Field Public Shared k←1' ':EndClass' ⋄ a.⎕FIX ':Class B' ':EndClass'
      classes←A A ⋄ bs←a.B 1
      )SAVE src
src.vws saved TIME
      )CLEAR
clear ws
      ⍝ )COPY reports each namespace that a copy makes without the name it had
      )COPY src pair
DIR/src.vws saved TIME
Copied object created an unnamed copy of a namespace #.b
Copied object created an unnamed copy of a namespace #.a
      (⊃pair).x
1
      ⍕pair
 #.[Namespace]  #.[Namespace] 
      )COPY src deep
DIR/src.vws saved TIME
Copied object created an unnamed copy of a namespace #.a.c
      (⊃deep).z
3
      ⍝ one not reached by name is reported as inside its nearest ancestor that is
      )COPY src hold
DIR/src.vws saved TIME
Copied object created an unnamed copy of a namespace contained within #
      ⍝ a reference copied by name names its namespace; an unnamed one is not reported
      )COPY src ref anon
DIR/src.vws saved TIME
      ref.z
3
      ⍝ a namespace copied by name in the same copy is not reported, wherever it comes
      )COPY src pair a
DIR/src.vws saved TIME
Copied object created an unnamed copy of a namespace #.b
      )COPY src deep pair b
DIR/src.vws saved TIME
Copied object created an unnamed copy of a namespace #.a.c
Copied object created an unnamed copy of a namespace #.a
      ⍝ classes likewise, unless copied by name
      )COPY src classes
DIR/src.vws saved TIME
Copied object created an unnamed copy of a class #.A
      )COPY src bs
DIR/src.vws saved TIME
Copied object created an unnamed copy of a class #.a.B
      )COPY src A classes
DIR/src.vws saved TIME
      A.k
1
      ⍝ a whole workspace and ⎕CY report nothing
      )CLEAR
clear ws
      )COPY src
DIR/src.vws saved TIME
      )CLEAR
clear ws
      'pair' 'deep' ⎕CY 'src'
      ⍕pair
 #.[Namespace]  #.[Namespace] 
      ⍝ a namespace copied by name is a plain one again: ⎕JSON takes it, and a later copy that reaches it without its name reports it
      )CLEAR
clear ws
      )COPY src b
DIR/src.vws saved TIME
      ⎕JSON b
{"y":2}
      more←b 1
      )SAVE dst
dst.vws saved TIME
      )CLEAR
clear ws
      )COPY dst more
DIR/dst.vws saved TIME
Copied object created an unnamed copy of a namespace #.b
      )CLEAR
clear ws
      'b'⎕CY'src'
      ⎕JSON b
{"y":2}
