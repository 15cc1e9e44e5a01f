#! -q
#no relocation stress
      ⍝ A tail call of ∇∇ replaces the frame: the depth stays constant over
      ⍝ ten thousand calls (outside the stress mode, where moving the heap at
      ⍝ every allocation makes the count cost minutes)
      ⊢{⍵=0:'done' ⋄ ⍺⍺ ∇∇ ⍵-1}10000
done
      1000>|(⊢{⍵=0:⎕WA ⋄ ⍺⍺ ∇∇ ⍵-1}1000)-⊢{⍵=0:⎕WA ⋄ ⍺⍺ ∇∇ ⍵-1}10000
1
      -{⍵=0:⍺⍺ 1 ⋄ 0+⍺⍺ ∇∇ ⍵-1}1000
¯1
