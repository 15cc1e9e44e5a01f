#! -q
#in a fresh directory
      ⍝ a copy that fails part way leaves the workspace as it was, and the
      ⍝ next copy starts clean: an instance whose class includes a namespace
      ⍝ that the copy does not take cannot be made
      ⎕FIX ':Namespace N' '∇ r←Hi' 'r←''hi''' '∇' ':EndNamespace'
      ⎕FIX ':Class C' ':Include N' ':Field Public x←5' ':EndClass'
      I←⎕NEW C
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ ns.sub←⎕NS '' ⋄ ns.sub.w←'deep' ⋄ ns.sub.k←I ⋄ ns.after←7
      v←10 20 ⋄ w←ns.sub.w ns.sub.w ns.sub.w
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      ⍝ the instance named at once
      'I' ⎕CY 'cls'
DOMAIN ERROR: Include for Class "C" has not been resolved
|      'I'⎕CY'cls'
|         ∧
      'v' ⎕CY 'cls'
      v
10 20
      ⍝ the instance met deep inside a namespace, after other names are copied
      'ns' ⎕CY 'cls'
DOMAIN ERROR: Include for Class "C" has not been resolved
|      'ns'⎕CY'cls'
|          ∧
      ⎕NL 9
      'ns' 'w' ⎕CY 'cls'
DOMAIN ERROR: Include for Class "C" has not been resolved
|      'ns' 'w'⎕CY'cls'
|              ∧
      )COPY cls I
DIR/cls.vws saved TIME
DOMAIN ERROR: Include for Class "C" has not been resolved
      )COPY cls ns
DIR/cls.vws saved TIME
DOMAIN ERROR: Include for Class "C" has not been resolved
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
DOMAIN ERROR: Include for Class "C" has not been resolved
|      'I'⎕CY'cls'
|         ∧
      ⍝ the class itself copies, and with its namespace it is made
      (,¨'CN') ⎕CY 'cls'
      (⎕NEW C).x
5
      ⎕NL 2 9
C
N
v
w
x
