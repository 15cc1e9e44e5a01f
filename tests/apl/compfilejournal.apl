#! -q
#in a fresh directory
      ⍝ A journaled file marks its first update and keeps the checksum of its last journal record; no journal stays named.
      'j'⎕FCREATE 1
      'JC'⎕FPROPS 1
1 1
      {}(⍳10)'abc'⎕FAPPEND¨1
      ⎕FUNTIE 1
      hdr←{'j.vcf'⎕NTIE ¯1 ⋄ r←⎕NREAD ¯1 83 ⍵ 0 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      h←hdr 256
      h[72+⍳8]
0 0 0 0 0 0 0 0
      (∨/0≠h[96+⍳4]),∧/¯1=h[96+⍳4]
1 0
      ⍝ A journal this system cannot use is refused; one that does not hold together is dropped unread.
      size←{'j.vcf'⎕NTIE ¯1 ⋄ r←⎕NSIZE ¯1 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      put←{'j.vcf'⎕NTIE ¯1 ⋄ ⍺ ⎕NREPLACE ¯1 ⍵ 83 ⋄ ⎕NUNTIE ¯1}
      int8←{⍵-256×⍵>127}
      at←size 0
      (4⍴¯86)put at
      (int8⌽(8⍴256)⊤at)put 72
      'j'⎕FTIE 1
FILE ACCESS ERROR: Incompatible journal detected
|      'j'⎕FTIE 1
|         ∧
      (4 8⍴⍳32)put at
      'j'(⎕FTIE⍠'ReadOnly' 1)1
FILE ACCESS ERROR: Write access required - journal present
|      'j'(⎕FTIE⍠'ReadOnly' 1)1
|         ∧
      'j'⎕FTIE 1
      ⎕FREAD¨1,¨1 2
 1 2 3 4 5 6 7 8 9 10  abc 
      (hdr 256)[72+⍳8]
0 0 0 0 0 0 0 0
      ⍝ Updates of every kind keep a journaled file whole.
      {}(⍳2000)⎕FREPLACE 1 1
      {}'x'⎕FREPLACE 1 2
      {}(1000⍴⊂'abc' 1.5)⎕FAPPEND 1
      {}⎕FDROP 1 1
      (1 3⍴0 ¯1 0)⎕FSTAC 1
      ('Z' 1)⎕FPROPS 1
0
      {}(⍳5000)⎕FAPPEND 1
      ⎕FUNTIE 1
      'j'⎕FTIE 1
      2↑⎕FSIZE 1
2 5
      (⎕FREAD 1 2)('abc' 1.5≡⊃⎕FREAD 1 3)((⍳5000)≡⎕FREAD 1 4)
x 1 1
      ⎕FUNTIE 1
      ⍝ The same at journaling levels 2 and 3, and with a file shared.
      'k2'(⎕FCREATE⍠('J' 2))1
      'k3'(⎕FCREATE⍠('J' 3))2
      {}{(⊂⍵⍴⍵)⎕FAPPEND¨1 2}¨⍳100
      {}⎕FDROP¨(1 50)(2 ¯50)
      ⎕FUNTIE 1 2
      'k2'⎕FSTIE 1
      'k3'⎕FSTIE 2
      (2↑⎕FSIZE 1)(2↑⎕FSIZE 2)
 51 101  1 51 
      (∧/{(⍵⍴⍵)≡⎕FREAD 1 ⍵}¨50+⍳50),∧/{(⍵⍴⍵)≡⎕FREAD 2 ⍵}¨⍳50
1 1
      ⎕FUNTIE 1 2
      ⍝ The record of the last commit stays past the final free block, its checksum in the header: named again it is applied again, to the same file.
      'r'⎕FCREATE 1
      {}(⍳100)'abc'(⍳7)⎕FAPPEND¨1
      {}⎕FDROP 1 1
      ⎕FUNTIE 1
      rd←{'r.vcf'⎕NTIE ¯1 ⋄ r←⎕NREAD ¯1 83(⊃⍵)(1⊃⌽⍵) ⋄ ⎕NUNTIE ¯1 ⋄ r}
      wr←{'r.vcf'⎕NTIE ¯1 ⋄ ⍺ ⎕NREPLACE ¯1 ⍵ 83 ⋄ ⎕NUNTIE ¯1}
      num←{256⊥⌽256|⍵}
      bytes←{b-256×127<b←⌽(8⍴256)⊤⍵}
      final←num rd 8 80
      rd 4 12
2 0 0 0
      (1 0 0 0)wr 12
      (bytes final+48)wr 72
      'r'⎕FTIE 1
      (2↑⎕FSIZE 1),⎕FREAD¨1,¨2 3
2 4  abc  1 2 3 4 5 6 7 
      {}'more'⎕FAPPEND 1
      ⎕FREAD 1 4
more
      ⎕FUNTIE 1
      rd 8 72
0 0 0 0 0 0 0 0
      ⍝ torn: the record cut short, or a byte of it changed, is dropped and the file keeps what its blocks show
      final←num rd 8 80
      size←{'r.vcf'⎕NTIE ¯1 ⋄ r←⎕NSIZE ¯1 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      (size 0)-final+48
608
      (bytes final+48)wr 72
      'r.vcf'⎕NTIE ¯1 ⋄ (final+148)⎕NRESIZE ¯1 ⋄ ⎕NUNTIE ¯1
      'r'⎕FTIE 1
      (2↑⎕FSIZE 1),⎕FREAD¨1,¨2 3 4
2 5  abc  1 2 3 4 5 6 7  more 
      ⎕FUNTIE 1
      rd 8 72
0 0 0 0 0 0 0 0
      {}'r'⎕FTIE 1 ⋄ {}'last'⎕FAPPEND 1 ⋄ ⎕FUNTIE 1
      final←num rd 8 80
      (bytes final+48)wr 72
      (1⍴1)wr final+48+200
      'r'⎕FTIE 1
      (2↑⎕FSIZE 1),⎕FREAD¨1,¨2 3 4 5
2 6  abc  1 2 3 4 5 6 7  more  last 
      ⍝ addresses outside the file, beyond 2*63 or off a 4-byte boundary name no record
      ⎕FUNTIE 1
      {(bytes ⍵)wr 72 ⋄ 'r'⎕FTIE 1 ⋄ r←2↑⎕FSIZE 1 ⋄ ⎕FUNTIE 1 ⋄ r}¨(size 0)(2*63)(final+50)
 2 6  2 6  2 6 
      ⍝ A long drop commits in steps, each within what one record holds.
      'd'⎕FCREATE 1
      {}{⍵ ⎕FAPPEND 1}¨⍳3000
      {}⎕FDROP 1 2990
      ⎕FUNTIE 1
      'd'⎕FTIE 1
      (2↑⎕FSIZE 1),{⎕FREAD 1 ⍵}¨2990+⍳10
2991 3001 2991 2992 2993 2994 2995 2996 2997 2998 2999 3000
      ⎕FUNTIE 1
