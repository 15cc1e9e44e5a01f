#! -q QUIET_FIX=1
      ⍝ with QUIET_FIX set a failing fix writes no report, and still fails with the first error's message
      ⎕FIX ':Class K' ':EndNamespace'
DOMAIN ERROR: cannot terminate this definition with :EndNamespace
|      ⎕FIX':Class K' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace S' 'y←÷0' ':EndNamespace'
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Namespace S' 'y←÷0' ':EndNamespace'
|      ∧
      ⎕FIX ':Class K' ':EndClass' ⋄ ⎕NC 'K'
9
