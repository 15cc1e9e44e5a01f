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
      ⍝ Long simple values are read in pieces straight into arrays placed by the file offset, each piece checked there: every type, with checksums verified and not
      'h'(⎕FCREATE⍠('J' 0))2
      vals←(0.5+⍳131073)(⍳300000)(1048577⍴⎕A)(8388616⍴1 0 1)(2 600001⍴¯5+⍳10)(0J1+⍳70000)(¯128+256|⍳1048579)(1048579⍴'⍺⍵')
      {}vals ⎕FAPPEND¨2
      ⎕FR←1287 ⋄ {}(1.5+⍳70000)⎕FAPPEND 2 ⋄ ⎕FR←645
      vals,←⊂⎕FREAD 2 9
      {}3002⌶0
      vals≡⎕FREAD¨2,¨⍳9
1
      {}3002⌶1
      vals≡⎕FREAD¨2,¨⍳9
1
      (⎕DR¨vals)≡⎕DR¨⎕FREAD¨2,¨⍳9
1
      ⎕FUNTIE 2
      ⍝ a float that is not finite anywhere in a long vector (in each of the checks' lanes and sums, at either side of a piece's end, in the last elements) damages the component, verified or not
      'g'(⎕FCREATE⍠('J' 0))2
      x←0.5+⍳400000
      {}x ⎕FAPPEND 2
      'g.vcf'⎕NTIE ¯1
      ⍝ the component's elements start 48 bytes into its block, after the 256-byte header
      at←{256+48+8×⍵}
      bad←{p←⎕NREAD ¯1 83 8(at ⍵) ⋄ ⍺ ⎕NREPLACE ¯1(at ⍵) ⋄ r←{0::⎕EN ⋄ x≡⎕FREAD 2 1}⍬ ⋄ r⊣p ⎕NREPLACE ¯1(at ⍵)}
      nan←0 0 0 0 0 0 ¯8 127 ⋄ inf←0 0 0 0 0 0 ¯16 127 ⋄ ninf←0 0 0 0 0 0 ¯16 ¯1
      {}3002⌶0
      nan∘bad¨0 1 2 3 4 8 12 15 16 17 32767 32768 399984 399999
38 38 38 38 38 38 38 38 38 38 38 38 38 38
      nan∘bad¨7 23 24 31 32 33 63 65535 65536 131071 131072
38 38 38 38 38 38 38 38 38 38 38
      inf∘bad¨0 5 32768 399999
38 38 38 38
      ninf∘bad¨0 5 32768 399999
38 38 38 38
      x≡⎕FREAD 2 1
1
      {}3002⌶1
      nan∘bad¨0 32768 399999
38 38 38
      x≡⎕FREAD 2 1
1
      ⎕NUNTIE ¯1
      ⎕FUNTIE 2
      ⍝ a vector whose last piece ends in fewer floats than a step of the widest check: those are checked one by one
      'g2'(⎕FCREATE⍠('J' 0))2
      x←0.5+⍳400021
      {}x ⎕FAPPEND 2
      'g2.vcf'⎕NTIE ¯1
      {}3002⌶0
      nan∘bad¨399999 400000 400004 400005 400019 400020
38 38 38 38 38 38
      inf∘bad¨400020
38
      x≡⎕FREAD 2 1
1
      ⎕NUNTIE ¯1
      ⎕FUNTIE 2
