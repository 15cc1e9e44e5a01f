#! -q
#no relocation stress
      f←{⍵=0:0 ⋄ ⊃∇¨⍵-1}
      f 10000
0
