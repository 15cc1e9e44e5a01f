#! -q
#in a fresh directory
      ⍝ instances copy out of a saved workspace: each is made again, without its
      ⍝ constructor, from the copy of its class, and its fields keep their values
      ⎕FIX ':Class P' ':Field Public x←1' ':Field Public Shared n←0' ':Field Private secret←''s''' '∇ make v' ':Access Public' ':Implements Constructor' 'x←v ⋄ n+←1 ⋄ secret←''k'',⍕v' '∇' '∇ r←Tell' ':Access Public' 'r←secret' '∇' ':EndClass'
      ⎕FIX ':Class Q : P' ':Field Public y←2' '∇ make2' ':Access Public' ':Implements Constructor' 'y←20' '∇' ':EndClass'
      i←⎕NEW P 5 ⋄ j←⎕NEW Q ⋄ j.x←9 ⋄ pair←i i ⋄ k←⎕NEW P 3 ⋄ k.x←k ⋄ ns←⎕NS '' ⋄ ns.obj←i
      P.n
2
      )SAVE inst
inst.vws saved TIME
      )CLEAR
clear ws
      'i' ⎕CY 'inst'
      i.x i.Tell
5  k5 
      ⎕NC 2 1⍴'iP'
9 0
      ⍝ copied with its class: the instance is of that class, which keeps its
      ⍝ field values; no constructor runs
      )CLEAR
clear ws
      (↑,¨'i' 'P') ⎕CY 'inst'
      (⊃⊃⎕CLASS i)≡P
1
      P.n
2
      (⎕NEW P 8).Tell
k8
      P.n
3
      ⍝ a derived class's instance keeps its base part's fields; its base class
      ⍝ comes along (here unnamed, as P is not copied)
      )CLEAR
clear ws
      'j' ⎕CY 'inst'
      j.x j.y j.Tell
9 20 s
      ⎕NC 2 1⍴'PQ'
0 0
      ⍝ an instance held twice, or holding itself, arrives once
      )CLEAR
clear ws
      (↑'pair' 'i' 'k  ') ⎕CY 'inst'
      pair[1]≡i
1
      =/pair
1
      k.x≡k
1
      k.x.x.x.x≡k
1
      )CLEAR
clear ws
      )COPY inst
DIR/inst.vws saved TIME
      ns.obj≡i
1
      (⊃⊃⎕CLASS j)≡Q
1
      (⊃⊃⎕CLASS i)≡P
1
      i.x←'changed' ⋄ pair[2].x
changed
      ⍝ )COPY reports the classes it makes without their names
      )CLEAR
clear ws
      )COPY inst j
DIR/inst.vws saved TIME
Copied object created an unnamed copy of a class #.P
Copied object created an unnamed copy of a class #.Q
      ⍝ an instance of a class that implements an interface, copied with both
      )CLEAR
clear ws
      ⎕FIX ':Interface IF' '∇ r←Foo' '∇' ':EndInterface'
      ⎕FIX ':Class K : IF' '∇ r←Foo' ':Implements Method IF.Foo' ':Access Public' 'r←42' '∇' ':EndClass'
      k←⎕NEW K ⋄ kk←k k
      )SAVE iface
iface.vws saved TIME
      )CLEAR
clear ws
      )COPY iface IF K kk
DIR/iface.vws saved TIME
      (IF ⎕CLASS ⊃kk).Foo
42
      (⊃kk).Foo
42
      ⍝ ⎕OR still refuses an instance
      one←⊃kk ⋄ ⎕OR 'one'
NONCE ERROR: Use of Instance is inappropriate
|      one←⊃kk ⋄ ⎕OR'one'
|                ∧
