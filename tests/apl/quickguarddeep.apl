#! -q
#no relocation stress
      ⍝ deep recursion whose every call passes a guard run without the executor: the interpreter's error, and the stack after it (outside the stress mode, where moving the heap at every allocation makes the depth cost minutes)
      d←{⍵=0:0 ⋄ 1+∇⍵-1}
      d 10000
10000
      ⎕←≢d 100000000
WS FULL
|      d←{⍵=0:0 ⋄ 1+∇ ⍵-1}
|                   ∧
      ⊃⍴⎕SI
0
      )RESET
      ⎕FX 'r←deep n' 'r←d n'
deep
      deep 100000000
WS FULL
|      d←{⍵=0:0 ⋄ 1+∇ ⍵-1}
|                   ∧
      )SI
deep[1]*
      ⊃⍴⎕SI
1
      )RESET
      ⍝ an error deep in the recursion: every call stays on the stack
      e←{⍵=0:÷0 ⋄ ⍵=¯1:⍵ ⋄ 1+∇⍵-1}
      ⎕FX 'r←deepe n' 'r←e n'
deepe
      deepe 3
DOMAIN ERROR: Divide by zero
|      e←{⍵=0:÷0 ⋄ ⍵=¯1:⍵ ⋄ 1+∇ ⍵-1}
|             ∧
      )SI
deepe[1]*
      ⎕DMX.EN
11
      )RESET
