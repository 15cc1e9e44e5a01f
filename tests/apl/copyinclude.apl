#! -q
#in a fresh directory
      ⍝ a class that includes a namespace the copy does not name: the copy
      ⍝ brings the namespace along, unnamed, as the class's own
      ⎕FIX ':Namespace N' '∇ r←Hi' ':Access Public' 'r←''hi''' '∇' ':EndNamespace'
      ⎕FIX ':Class C' ':Include N' ':Field Public x←5' '∇ r←Two' ':Access Public' 'r←Hi Hi' '∇' ':EndClass'
      I←⎕NEW C
      ns←⎕NS '' ⋄ ns.k←I
      )SAVE inc
inc.vws saved TIME
      )CLEAR
clear ws
      ⍝ the instance alone, by ⎕CY and by )COPY, and met inside a namespace
      'I' ⎕CY 'inc'
      I.x I.Hi I.Two
5  hi   hi  hi  
      ⎕NL 9
I
      J←⎕NEW ⊃⊃⎕CLASS I
      J.Two
 hi  hi 
      )CLEAR
clear ws
      )COPY inc I
DIR/inc.vws saved TIME
Copied object created an unnamed copy of a namespace #.N
Copied object created an unnamed copy of a class #.C
      I.Hi
hi
      )CLEAR
clear ws
      'ns' ⎕CY 'inc'
      ns.k.Two
 hi  hi 
      ⍝ a plain namespace of that name in the target is the one included
      )CLEAR
clear ws
      ⎕FIX ':Namespace N' '∇ r←Hi' ':Access Public' 'r←''mine''' '∇' ':EndNamespace'
      'I' ⎕CY 'inc'
      I.Hi
mine
      ⍝ copied with the namespace by name: one copy, named, and included
      )CLEAR
clear ws
      (,¨'IN') ⎕CY 'inc'
      I.Hi
hi
      N.⎕FX 'r←Hi' ':Access Public' 'r←''new'''
Hi
      I.Hi
new
      ⎕NL 9
I
N
