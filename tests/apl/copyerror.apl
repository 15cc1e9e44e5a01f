#! -q
#in a fresh directory
      ⍝ a copy that fails part way leaves the workspace as it was, and the
      ⍝ next copy starts clean: classes are not copied yet
      ⎕FIX ':Class C' ':Field Public Shared x←5' '∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' ':EndClass'
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ ns.sub←⎕NS '' ⋄ ns.sub.w←'deep' ⋄ ns.sub.k←C ⋄ ns.after←7
      v←10 20 ⋄ w←ns.sub.w ns.sub.w ns.sub.w
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      ⍝ the class named at once
      'C' ⎕CY 'cls'
NONCE ERROR
|      'C'⎕CY'cls'
|         ∧
      'v' ⎕CY 'cls'
      v
10 20
      ⍝ a class met deep inside a namespace, after other names are copied
      'ns' ⎕CY 'cls'
NONCE ERROR
|      'ns'⎕CY'cls'
|          ∧
      ⎕NL 9
      'ns' 'w' ⎕CY 'cls'
NONCE ERROR
|      'ns' 'w'⎕CY'cls'
|              ∧
      )COPY cls C
DIR/cls.vws saved TIME
NONCE ERROR
      )COPY cls ns
DIR/cls.vws saved TIME
NONCE ERROR
      )SI
      ⎕NL 2 9
v
      ⍝ the workspace goes on, and copies again
      x←⍳1000 ⋄ +/x
500500
      'w' ⎕CY 'cls'
      w
 deep  deep  deep 
      'C' ⎕CY 'cls'
NONCE ERROR
|      'C'⎕CY'cls'
|         ∧
      ⎕NL 2 9
v
w
x
