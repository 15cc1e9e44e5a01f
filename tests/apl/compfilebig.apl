#! -q MAXWS=96M
#in a fresh directory
      ⍝ A large component goes to the file as it is serialised: a 40 MB value made on the way is written from a 96 MB workspace that holds another.
      'f'(⎕FCREATE⍠('J' 0))1
      x←?5E6⍴0
      (2×x)⎕FAPPEND 1
      ⊃⎕FRDCI 1 1
40000128
      ⍝ its bytes on disk: the block after the 256-byte header, its own 24-byte header, then count, kind and shape words
      'f.vcf'⎕NTIE ¯1
      (⎕NREAD ¯1 645 2(256+48))≡2×2↑x
1
      (2×⊃⌽x)=⎕NREAD ¯1 645 1(256+48+8×¯1+≢x)
1
      ⎕NUNTIE ¯1
      ⍝ replaced in place by a value of the same length (in a file without a journal: a journaled one rewrites in place only what one page holds)
      (÷x)⎕FREPLACE 1 1
      ⊃⎕FRDCI 1 1
40000128
      'f.vcf'⎕NTIE ¯1
      (⎕NREAD ¯1 645 2(256+48))≡÷2↑x
1
      ⎕NUNTIE ¯1
