#! -q
#in a fresh directory
      ⍝ a copy that fails part way leaves the workspace as it was, and the
      ⍝ next copy starts clean: an instance whose class includes a namespace
      ⍝ cannot be made where a class holds that namespace's name
      ⎕FIX ':Namespace N' '∇ r←Hi' 'r←''hi''' '∇' ':EndNamespace'
      ⎕FIX ':Class C' ':Include N' ':Field Public x←5' ':EndClass'
      I←⎕NEW C
      ns←⎕NS '' ⋄ ns.v←⍳3 ⋄ ns.sub←⎕NS '' ⋄ ns.sub.w←'deep' ⋄ ns.sub.k←I ⋄ ns.after←7
      v←10 20 ⋄ w←ns.sub.w ns.sub.w ns.sub.w
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      ⎕FIX ':Class N' ':EndClass'
      ⍝ the instance named at once
      'I' ⎕CY 'cls'
DOMAIN ERROR: include target can only be a namespace
|      'I'⎕CY'cls'
|         ∧
      'v' ⎕CY 'cls'
      v
10 20
      ⍝ the instance met deep inside a namespace: its class is made there,
      ⍝ where no class holds the name, and the copy brings the namespace along
      'ns' ⎕CY 'cls'
      ⎕NL 9
N 
ns
      'ns' 'w' ⎕CY 'cls'
      )COPY cls I
DIR/cls.vws saved TIME
Copied object created an unnamed copy of a namespace #.N
DOMAIN ERROR: include target can only be a namespace
copy did not complete
      )COPY cls ns
DIR/cls.vws saved TIME
Copied object created an unnamed copy of a namespace #.N
Copied object created an unnamed copy of a class #.C
      )SI
      ⎕NL 2 9
N 
ns
v 
w 
      ⍝ the workspace goes on, and copies again
      x←⍳1000 ⋄ +/x
500500
      'w' ⎕CY 'cls'
      w
 deep  deep  deep 
      'I' ⎕CY 'cls'
DOMAIN ERROR: include target can only be a namespace
|      'I'⎕CY'cls'
|         ∧
      ⍝ with the target's class gone, the class copies with its namespace,
      ⍝ and the instance alone too
      ⎕EX 'N'
      (,¨'CN') ⎕CY 'cls'
      (⎕NEW C).x
5
      'I' ⎕CY 'cls' ⋄ I.x
5
      ⎕NL 2 9
C 
I 
N 
ns
v 
w 
x 
