#! -q
#in a fresh directory
      ⍝ a copy that fails part way leaves the workspace as it was, and the
      ⍝ next copy starts clean: a cast view of an instance is not copied
      ⎕FIX ':Class C' ':Field Public x←5' ':EndClass'
      ⎕FIX ':Class D : C' ':EndClass'
      I←C ⎕CLASS ⎕NEW D
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ ns.sub←⎕NS '' ⋄ ns.sub.w←'deep' ⋄ ns.sub.k←I ⋄ ns.after←7
      v←10 20 ⋄ w←ns.sub.w ns.sub.w ns.sub.w
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      ⍝ the cast view named at once
      'I' ⎕CY 'cls'
NONCE ERROR: Use of Instance is inappropriate
|      'I'⎕CY'cls'
|         ∧
      'v' ⎕CY 'cls'
      v
10 20
      ⍝ a cast view met deep inside a namespace, after other names are copied
      'ns' ⎕CY 'cls'
NONCE ERROR: Use of Instance is inappropriate
|      'ns'⎕CY'cls'
|          ∧
      ⎕NL 9
      'ns' 'w' ⎕CY 'cls'
NONCE ERROR: Use of Instance is inappropriate
|      'ns' 'w'⎕CY'cls'
|              ∧
      )COPY cls I
DIR/cls.vws saved TIME
NONCE ERROR: Use of Instance is inappropriate
      )COPY cls ns
DIR/cls.vws saved TIME
NONCE ERROR: Use of Instance is inappropriate
      )SI
      ⎕NL 2 9
v
      ⍝ the workspace goes on, and copies again
      x←⍳1000 ⋄ +/x
500500
      'w' ⎕CY 'cls'
      w
 deep  deep  deep 
      'I' ⎕CY 'cls'
NONCE ERROR: Use of Instance is inappropriate
|      'I'⎕CY'cls'
|         ∧
      ⍝ the class itself copies
      'C' ⎕CY 'cls'
      (⎕NEW C).x
5
      ⎕NL 2 9
C
v
w
x
