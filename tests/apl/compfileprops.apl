#! -q
#in a fresh directory
      ⍝ Checksums switched on: every component and the access matrix is written again with a trailer, keeping its writer and time.
      'f'(⎕FCREATE⍠('J' 1)('C' 0))1
      v←(⍳5)('abc'(2 2⍴⍳4))(○1)'QQQQQQQQQQQQQQQQ'
      {⍵ ⎕FAPPEND 1}¨v
      (1 3⍴0 1 0)⎕FSTAC 1
      a←{1↓⎕FRDCI 1 ⍵}¨⍳4
      ('C' 1)⎕FPROPS 1
0
      'JCZB'⎕FPROPS 1
1 1 0 0
      v≡{⎕FREAD 1 ⍵}¨⍳4
1
      a≡{1↓⎕FRDCI 1 ⍵}¨⍳4
1
      ⎕FRDAC 1
0 1 0
      ⍝ the kind on disk: 14, large span, checksummed, journaled
      ⎕FUNTIE 1
      'f.vcf'⎕NTIE ¯1
      ⎕NREAD ¯1 83 2 0
¯86 14
      ⍝ a changed byte is now found by its block's checksum (the blocks given up hold the text too)
      at←⍸'QQQQQQQQ'⍷⎕UCS 256|⎕NREAD ¯1 83 ¯1 0
      {(8⍴¯1)⎕NREPLACE ¯1(⍵-1)83}¨at
      ⎕NUNTIE ¯1
      'f'⎕FTIE 1
      ⎕FREAD 1 4
FILE COMPONENT DAMAGED: Component checksum mismatch
|      ⎕FREAD 1 4
|      ∧
      (3↑v)≡{⎕FREAD 1 ⍵}¨⍳3
1
      ⍝ Levels and transactions change the kind alone; the previous values come back.
      (('J' 3)('B' 1))⎕FPROPS 1
1 0
      'JCZB'⎕FPROPS 1
3 1 0 1
      (('J' 0)('C' 0)('B' 0))⎕FPROPS 1
3 1 1
      'JCZB'⎕FPROPS 1
0 0 0 0
      ⍝ without checksums the trailers are passed over; the damaged one reads wrong
      (3↑v)≡{⎕FREAD 1 ⍵}¨⍳3
1
      (4⊃v)≡⎕FREAD 1 4
0
      ⎕FUNTIE 1
      'f'⎕FTIE 1
      'JCZB'⎕FPROPS 1
0 0 0 0
      ⍝ on again: blocks that had trailers get new ones
      (('C' 1)('J' 2))⎕FPROPS 1
0 0
      (3↑v)≡{⎕FREAD 1 ⍵}¨⍳3
1
      a≡{1↓⎕FRDCI 1 ⍵}¨⍳4
1
      ⍝ An empty file changes its kind alone; refusals.
      'e'(⎕FCREATE⍠('J' 1)('C' 0))2
      ('C' 1)⎕FPROPS 2
0
      'JC'⎕FPROPS 2
1 1
      'g'(⎕FCREATE⍠0)3
      ('J' 1)⎕FPROPS 3
0
      ⍝ U changes the form new components take; those written before keep theirs and read back the same
      ('U' 0)⎕FPROPS 1
1
      'U'⎕FPROPS 1
0
      s←⎕FSIZE 1
      ('a',⎕UCS 10000)⎕FAPPEND 1
TRANSLATION ERROR: Unicode character ⎕UCS 10000 has no equivalent in Ventro (not in ⎕AVU)
|      ('a',⎕UCS 10000)⎕FAPPEND 1
|                      ∧
      s≡⎕FSIZE 1
1
      w←⎕FAPPEND∘1¨'zyx' (2 2⍴'⍺⍵ab')
      (3↑v)≡{⎕FREAD 1 ⍵}¨⍳3
1
      ('zyx' (2 2⍴'⍺⍵ab'))≡{⎕FREAD 1 ⍵}¨w
1
      ('U' 1)⎕FPROPS 1
0
      ('a',⎕UCS 10000)⎕FAPPEND 1
      ('a',⎕UCS 10000)≡⎕FREAD 1,¯1+2⊃⎕FSIZE 1
1
      ('J' 2)⎕FPROPS 2
1
      ('J' 3)('C' 0)⎕FPROPS 2
DOMAIN ERROR: Selected journaling level requires checksumming
|      ('J' 3)('C' 0)⎕FPROPS 2
|                    ∧
      ⎕FUNTIE 1
      'f'⎕FSTIE 1
      ('J' 1)⎕FPROPS 1
DOMAIN ERROR: File must be exclusively tied
|      ('J' 1)⎕FPROPS 1
|             ∧
      ('U' 0)⎕FPROPS 1
DOMAIN ERROR: File must be exclusively tied
|      ('U' 0)⎕FPROPS 1
|             ∧
