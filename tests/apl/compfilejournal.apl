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
