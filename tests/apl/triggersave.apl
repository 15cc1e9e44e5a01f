#! -q
#in a fresh directory
      ⍝ triggers survive )SAVE and )LOAD
      ⎕FIX ':Namespace N' 'a←0' 'n←0' '∇t args' ':Implements Trigger a' 'n+←1' '∇' ':EndNamespace'
      ⎕FIX ':Class C' ':Field Public X←0' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger X' 'log,←⊂a.(OldValue NewValue)' '∇' ':EndClass'
      c←⎕NEW C
      )SAVE trigws
trigws.vws saved TIME
      )CLEAR
clear ws
      )LOAD trigws
DIR/trigws.vws saved TIME
      N.a←1
      N.n
1
      c.X←5
      C.log
 0 5 
      d←⎕NEW C
      d.X←7
      C.log
 0 5  0 7 
