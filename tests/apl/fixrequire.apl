#! -q
#in a fresh directory
      ⍝ :Require reads a file beside the script's own, in a folder whose name is longer than 130 characters too
      d←150⍴'deep' ⋄ ⎕MKDIR d
      (⊂':Namespace Dep' 'v←42' ':EndNamespace')⎕NPUT (d,'/dep.apl') 1
      (⊂':Require file://dep.apl' ':Namespace Main' 'w←#.Dep.v+1' ':EndNamespace')⎕NPUT (d,'/main.apl') 1
      ⎕FIX 'file://',d,'/main.apl'
      Dep.v Main.w
42 43
      ⍝ a required file that cannot be read is reported as the script's error, and the fix fails; a definition after it, without errors of its own, is still installed
      (⊂':Require file://gone.apl' ':Namespace Main2' ':EndNamespace')⎕NPUT (d,'/main.apl') 1
      ⎕FIX 'file://',d,'/main.apl'
line(0,24) : error AC0116: cannot read required file ":Require file://gone.apl" 
|                                                                              ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX'file://',d,'/main.apl'
|      ∧
      ⎕NC 'Main2'
9
