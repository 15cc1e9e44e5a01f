#! -q
#in a fresh directory
      ⍝ a GUI object lives in its workspace only: a copy that would take one, alone or inside a namespace, is refused and makes nothing
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ 'ns.o'⎕WC'NameSpace' ⋄ 'top'⎕WC'NameSpace' ⋄ keep←'kept'
      )SAVE objs
objs.vws saved TIME
      )CLEAR
clear ws
      'ns'⎕CY'objs'
NONCE ERROR
|      'ns'⎕CY'objs'
|          ∧
      'top'⎕CY'objs'
NONCE ERROR
|      'top'⎕CY'objs'
|           ∧
      )COPY objs ns
DIR/objs.vws saved TIME
NONCE ERROR
copy did not complete
      ⎕NC 'ns' 'top'
0 0
      ⍝ the names beside them copy as ever
      'keep'⎕CY'objs'
      keep
kept
