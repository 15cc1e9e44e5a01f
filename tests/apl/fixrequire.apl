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
      ⍝ files that require each other, or themselves, are each read once
      (⊂':Require file://ring2.apl' ':Namespace Ring1' 'a←1' ':EndNamespace')⎕NPUT (d,'/ring1.apl') 1
      (⊂':Require file://ring1.apl' ':Namespace Ring2' 'b←2' ':EndNamespace')⎕NPUT (d,'/ring2.apl') 1
      ⎕FIX 'file://',d,'/ring1.apl'
      Ring1.a Ring2.b
1 2
      (⊂':Require file://./self.apl' ':Namespace Self' 'c←3' ':EndNamespace')⎕NPUT (d,'/self.apl') 1
      ⎕FIX 'file://',d,'/self.apl'
      Self.c
3
      ⍝ a :Require without a file:// reference is the script's error
      ⎕FIX ':Require' ':Namespace Bare' ':EndNamespace'
line(0,8) : error AC0116: cannot read required file ":Require" 
|                                                             ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX':Require' ':Namespace Bare' ':EndNamespace'
|      ∧
      ⎕FIX ':Require file://' ':Namespace Bare' ':EndNamespace'
line(0,16) : error AC0116: cannot read required file ":Require file://" 
|                                                                      ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX':Require file://' ':Namespace Bare' ':EndNamespace'
|      ∧
