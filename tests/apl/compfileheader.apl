#! -q
#in a fresh directory
      ⍝ A file made without checksums or a journal has a basic header; switching either on grows it, moving the blocks after it.
      'b'(⎕FCREATE⍠('J' 0)('C' 0))1
      v←(⍳10)'abc'(2 3⍴⍳6)(1.5 'x')(⍳300)
      {}v ⎕FAPPEND¨1
      (1 3⍴0 ¯1 0)⎕FSTAC 1
      'JC'⎕FPROPS 1
0 0
      ⎕FSIZE 1
1 6 1240 1.844674407E19
      ('J' 1)⎕FPROPS 1
0
      'JC'⎕FPROPS 1
1 0
      v≡⎕FREAD¨1,¨⍳5
1
      ⎕FRDAC 1
0 ¯1 0
      {}(⍳20)⎕FAPPEND 1
      ⎕FUNTIE 1
      'b.vcf'⎕NTIE ¯1
      ⎕NREAD ¯1 83 8 0
¯86 12 17 1 0 1 ¯92 1
      ⎕NUNTIE ¯1
      'b'⎕FTIE 1
      (v,⊂⍳20)≡⎕FREAD¨1,¨⍳6
1
      ('C' 1)⎕FPROPS 1
0
      'JC'⎕FPROPS 1
1 1
      (v,⊂⍳20)≡⎕FREAD¨1,¨⍳6
1
      ⎕FUNTIE 1
      ⍝ the first block after the header an index block, with many components
      'c'(⎕FCREATE⍠('J' 0)('C' 0))1
      {}{⍵ ⎕FAPPEND 1}¨⍳300
      ('C' 1)⎕FPROPS 1
0
      (⍳300)≡{⎕FREAD 1 ⍵}¨⍳300
1
      {}⎕FDROP 1 100
      {}{⍵ ⎕FAPPEND 1}¨⍳50
      (2↑⎕FSIZE 1),(100+⍳200)≡{⎕FREAD 1 ⍵}¨100+⍳200
101 351 1
      ⎕FUNTIE 1
      ⍝ Switching both checksums and the journal off shrinks the header back to its basic length; its bytes join the free space.
      'hs'(⎕FCREATE⍠('J' 1)('C' 1))1
      {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳30
      (1 3⍴0 ¯1 0)⎕FSTAC 1
      (('J' 0)('C' 0))⎕FPROPS 1
1 1
      'JCZ'⎕FPROPS 1
0 0 0
      (∧/{(⍵⍴⍵)≡⎕FREAD 1 ⍵}¨⍳30),⎕FRDAC 1
1 0 ¯1 0
      {}{(⍵⍴⍵)⎕FAPPEND 1}¨30+⍳2
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'hs'

      4↑m←'_MAP'⎕FCHK'hs'
  0  72 ¯1 0
 72  80 31 0
152 104 ¯3 0
256 136  1 0
      ⍝ and grows again.
      'hs'⎕FTIE 1
      ('C' 1)⎕FPROPS 1
0
      (∧/{(⍵⍴⍵)≡⎕FREAD 1 ⍵}¨⍳32),⎕FRDAC 1
1 0 ¯1 0
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'hs'

      2↑'_MAP'⎕FCHK'hs'
  0 256 ¯1 0
256 136  1 0
      ⍝ An older header records no length of its own and ends 24 bytes past the basic one, too few for a free block: switching its journal off keeps the extension, and the block after it stays whole.
      'o'(⎕FCREATE⍠('J' 1)('C' 0))1
      {}(⍳5)'abc'⎕FAPPEND¨1
      ⎕FUNTIE 1
      rd←{'o.vcf'⎕NTIE ¯1 ⋄ r←256|⎕NREAD ¯1 83(⎕NSIZE ¯1)0 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      wr←{'o.vcf'⎕NTIE ¯1 ⋄ 0 ⎕NRESIZE ¯1 ⋄ {}(⍵-256×⍵>127)⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1}
      set←{(⌽(8⍴256)⊤⊃⌽⍵)@((⊃⍵)+⍳8)⊢⍺}
      h←rd 0
      '_MAP'⎕FCHK'o'
  0 256 ¯1 0
256  56  1 0
312 128 ¯2 0
440  56  2 0
496 584 ¯3 0
      ⍝ the same file with a 96-byte header: the index, the second component and the final free block 160 bytes lower, the free block 160 bytes longer
      o←(96↑h)set 24 152
      o←o set 40 336
      o←o set 48 336
      o←o set 80 336
      o←o set 88 0
      n←h[256+⍳288]
      n←n set 64 96
      n←n set 72 280
      n[240+⍳2]←⌽256 256⊤160+256⊥⌽n[240+⍳2]
      wr o,n
      'FORCE'⎕FCHK'o'

      'o'⎕FTIE 1
      ⎕FREAD¨1,¨1 2
 1 2 3 4 5  abc 
      ('J' 0)⎕FPROPS 1
1
      'JC'⎕FPROPS 1
0 0
      {}(⍳300)⎕FAPPEND 1
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'o'

      3↑'_MAP'⎕FCHK'o'
  0  96 ¯1 0
 96  56  1 0
152 128 ¯2 0
      'o'⎕FTIE 1
      (⎕FREAD¨1,¨1 2 3)≡(⍳5)'abc'(⍳300)
1
      ⎕FUNTIE 1
