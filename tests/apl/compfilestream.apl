#! -q
#in a fresh directory
      ⍝ Components too large to be built in the workspace first are written as they are serialised, with and without checksums.
      'f'(⎕FCREATE⍠('J' 0))1
      'g'(⎕FCREATE⍠('J' 0)('C' 0))2
      y←(⊂⍳3E5),⍕¨⍳100
      y ⎕FAPPEND 1
      y ⎕FAPPEND 2
      y≡⎕FREAD 1 1
1
      y≡⎕FREAD 2 1
1
      ⍝ a namespace that refers to itself is patched after it has been written
      n←⎕NS'' ⋄ n.a←⍳3E5 ⋄ n.r←n ⋄ n.b←y
      n ⎕FAPPEND 1
      m←⎕FREAD 1 2
      (m.a≡⍳3E5),(m.r≡m),m.b≡y
1 1 1
      ⍝ in place, and with a new block
      (⌽y)⎕FREPLACE 1 1
      (⌽y)≡⎕FREAD 1 1
1
      (y,y)⎕FREPLACE 2 1
      (y,y)≡⎕FREAD 2 1
1
      ⍝ the checksum covers the whole block: a changed byte in its middle is found
      ⎕FUNTIE 1 2
      'f.vcf'⎕NTIE ¯1
      at←⊃⍸(83 ⎕DR 299999)⍷⎕NREAD ¯1 83 ¯1 0
      ¯1 ⎕NREPLACE ¯1(at-1)83
      ⎕NUNTIE ¯1
      'f'⎕FTIE 1
      ⎕FREAD 1 1
FILE COMPONENT DAMAGED: Component checksum mismatch
|      ⎕FREAD 1 1
|      ∧
      (m.a≡⍳3E5)∧m.b≡(⎕FREAD 1 2).b
1
