#! -q
#in a fresh directory
      ⍝ a cast view copies as the view of its instance's copy as its class's
      ⍝ copy; a class's interfaces that the target lacks come along
      ⎕FIX ':Interface IF' '∇ r←Foo' '∇' ':EndInterface'
      ⎕FIX ':Class K : IF' ':Field Public v←1' '∇ r←Foo' ':Implements Method IF.Foo' ':Access Public' 'r←42' '∇' ':EndClass'
      ⎕FIX ':Class C' ':Field Public x←5' '∇ r←Who' ':Access Public' 'r←''C''' '∇' ':EndClass'
      ⎕FIX ':Class D : C' '∇ r←Who' ':Access Public' 'r←''D''' '∇' ':EndClass'
      d←⎕NEW D ⋄ d.x←7 ⋄ I←C ⎕CLASS d ⋄ pair←I d ⋄ k←⎕NEW K ⋄ k.v←'kept'
      I.Who d.Who
CD
      )SAVE views
views.vws saved TIME
      ⍝ the view alone: its instance and both classes come unnamed
      )CLEAR
clear ws
      'I' ⎕CY 'views'
      I.x I.Who
7 C
      ⎕CLASS I
  #.D    #.C  
      ⎕NL 9
I
      ⍝ the view and its instance together: one instance, seen two ways
      )CLEAR
clear ws
      'pair' ⎕CY 'views'
      (⊃pair).Who (2⊃pair).Who
CD
      (2⊃pair).x←99 ⋄ (⊃pair).x
99
      ⍝ with its class named, the view is of that class
      )CLEAR
clear ws
      )COPY views I C
DIR/views.vws saved TIME
Copied object created an unnamed copy of a class #.D
      C≡⊃2⊃⎕CLASS I
1
      (C ⎕CLASS I).Who
C
      ⍝ an instance whose class implements an interface the target lacks
      )CLEAR
clear ws
      'k' ⎕CY 'views'
      k.v k.Foo
 kept  42
      ⎕CLASS k
  #.K  #.IF  
      ⍝ the class alone: its interface made with it, unnamed
      )CLEAR
clear ws
      )COPY views K
DIR/views.vws saved TIME
Copied object created an unnamed copy of a class #.IF
      (⎕NEW K).Foo
42
      ⎕NL 9
K
      ⍝ an interface the target has by name is the target's
      )CLEAR
clear ws
      ⎕FIX ':Interface IF' '∇ r←Foo' '∇' ':EndInterface'
      'K' ⎕CY 'views'
      (IF ⎕CLASS ⎕NEW K).Foo
42
      (2⊃⊃⎕CLASS ⎕NEW K)≡IF
1
