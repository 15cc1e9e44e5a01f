#! -q MAXWS=16M
#no relocation stress
      ⍝ recursion until the workspace is full: the native run gives up at its depth and the executor fills the workspace as it always did (outside the stress mode, where moving the heap at every allocation makes the depth cost minutes)
      inf←{⍵<0:0 ⋄ 1+∇⍵+1}
      inf 0
WS FULL
|      inf←{⍵<0:0 ⋄ 1+∇ ⍵+1}
|                     ∧
      ⍴⎕SI
0
      )RESET
      ⍝ deeper than the workspace holds, then within it: the workspace is left intact
      cnt←{⍵=0:0 ⋄ 1+∇⍵-1} ⋄ cnt 150000
WS FULL
|      cnt←{⍵=0:0 ⋄ 1+∇ ⍵-1} ⋄ cnt 150000
|                     ∧
      cnt 1000 ⋄ ⍴⎕SI
1000
0
