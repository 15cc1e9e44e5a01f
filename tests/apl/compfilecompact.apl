#! -q
#in a fresh directory
      ⍝ Without a journal ⎕FRESIZE slides every used block down at once: the components, the index and the access matrix stay right, the file ends after its final free block, and ⎕FSIZE tells its new size.
      ⎕FX 'r←o Squeeze n;s;v;w' 'n(⎕FCREATE⍠o)1' 'v←{⍵⍴⍵}¨⍳40' '{}v ⎕FAPPEND¨1' '(2 3⍴0 ¯1 0 9 1 0)⎕FSTAC 1' '{}⎕FDROP 1 10' 'w←10↓v' 'w[5 15 25]←(500⍴''x'')(3⍴''y'')(⊂2 2⍴⍳4)' '{}w[5 15 25]{⍺ ⎕FREPLACE 1 ⍵}¨10+5 15 25' 's←2 ⎕NINFO n,''.vcf''' '⎕FRESIZE 1' 'r←(s-2 ⎕NINFO n,''.vcf''),(2 ⎕NINFO n,''.vcf'')=3⊃⎕FSIZE 1' 'r←r,(w≡⎕FREAD¨1,¨10+⍳30),(2 3⍴0 ¯1 0 9 1 0)≡⎕FRDAC 1' '⎕FUNTIE 1' 'r←r,0=≢''FORCE''⎕FCHK n'
Squeeze
      ⍝ Result: bytes saved, ⎕FSIZE's size is the file's, the values and the access matrix read back, the check finds nothing.
      ('J' 0)Squeeze'a'
920 1 1 1 1
      (('J' 0)('C' 1))Squeeze'b'
920 1 1 1 1
      ⍝ Thousands of holes, more free blocks than the engine holds at once: every one is closed.
      'm'(⎕FCREATE⍠'J' 0)1
      {}{⍵ ⎕FAPPEND 1}¨⍳6000
      {}{(2⍴⍵)⎕FREPLACE 1 ⍵}¨2×⍳3000
      s←2 ⎕NINFO'm.vcf'
      ⎕FRESIZE 1
      s-2 ⎕NINFO'm.vcf'
384000
      (2 ⎕NINFO'm.vcf')=3⊃⎕FSIZE 1
1
      (⍳6000)≡⊃¨⎕FREAD¨1,¨⍳6000
1
      ⍝ The file goes on: a new component lands in the final free block.
      ⎕←7 ⎕FAPPEND 1
6001
      s←2 ⎕NINFO'm.vcf'
      ⎕FRESIZE 1
      s-2 ⎕NINFO'm.vcf'
0
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'm'

      ⍝ A damaged file is refused before anything moves: the file's bytes stay as they were.
      get←{'d.vcf'⎕NTIE ¯1 ⋄ r←⎕NREAD ¯1 83 ⍵ ⍺ ⋄ ⎕NUNTIE ¯1 ⋄ r}
      put←{'d.vcf'⎕NTIE ¯1 ⋄ ⍺ ⎕NREPLACE ¯1 ⍵ 83 ⋄ ⎕NUNTIE ¯1}
      int←{256⊥⌽256|⍵}
      bytes←{¯128+256|128+⌽(8⍴256)⊤⍵}
      whole←{'d.vcf'⎕NTIE ¯1 ⋄ r←⎕NREAD ¯1 83 ¯1 0 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      v←{⍵⍴⍵}¨⍳40 ⋄ w←v ⋄ w[2×⍳20]←⊂3⍴0
      'd'(⎕FCREATE⍠'J' 0)1 ⋄ {}v ⎕FAPPEND¨1 ⋄ {}(⊂3⍴0)⎕FREPLACE¨1,¨2×⍳20 ⋄ ⎕FUNTIE 1
      ⍝ The root of the free tree ordered by address, and its size.
      free←int 40 get 8
      size←int free get 8
      ⎕FX 'r←Try c;b;old;at;x' '(at x)←c' 'old←at get≢x' 'x put at' 'b←whole⍬' '''d''⎕FTIE 1' 'r←{0::⎕DMX.(EN Message) ⋄ ⎕FRESIZE 1 ⋄ ''compacted''}0' 'r←r,b≡whole⍬' '⎕FUNTIE 1' 'old put at'
Try
      ⍝ Damage (address, bytes written there): a free block as long as the file can be; one running over the next free block; one running into the used block after it; the index root at a free block; a free block its own left child.
      ↑Try¨(free(8⍴¯1))(free(bytes size+4096))(free(bytes size+48))(24(bytes free))((free+8)(bytes free))
23  Damaged free tree       1
23  Damaged free tree       1
23  Unable to compact file  1
23  Damaged component tree  1
23  Damaged free tree       1
      ⍝ The damage mended, the file compacts.
      'd'⎕FTIE 1
      ⎕FRESIZE 1
      w≡⎕FREAD¨1,¨⍳40
1
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'd'

