#! -q
#in a fresh directory
      ⍝ A transaction file is 64-bit, checksummed and journaled.
      't'(⎕FCREATE⍠'B' 1)1
      'BCJS'⎕FPROPS 1
1 1 1 64
      {}{('c',⍕⍵)⎕FAPPEND 1}¨⍳5
      ⎕FUNTIE 1
      't'⎕FSTIE 1
      ⍝ Without an identifier there is no transaction to see or leave.
      't'(⎕FSTIE⍠'Frozen' 1)2
FILE ACCESS ERROR: No transaction ID is set
|      't'(⎕FSTIE⍠'Frozen' 1)2
|         ∧
      1(3323⌶)1
FILE ACCESS ERROR: No transaction ID is set
|      1(3323⌶)1
|       ∧
      ⍝ 3320⌶ sets the process's identifier and gives the previous one.
      3320⌶5
      ⎕←3320⌶5
5
      3320⌶1 2
LENGTH ERROR: Invalid right argument
|      3320⌶1 2
|          ∧
      3320⌶'a'
DOMAIN ERROR: Invalid right argument
|      3320⌶'a'
|          ∧
      ⍝ Under identifier 5 the first update opens a transaction: a Frozen tie keeps seeing the committed state.
      't'(⎕FSTIE⍠'Frozen' 1)2
      'new3'⎕FREPLACE 1 3
      ⎕FREAD¨(1 3)(2 3)
 new3  c3 
      'c6'⎕FAPPEND 1
      ⎕FDROP 1 1
      (2↑⎕FSIZE 1)(2↑⎕FSIZE 2)
 2 7  1 6 
      ⎕FREAD 2 1
c1
      ⎕FREAD 1 1
FILE INDEX ERROR: No such component
|      ⎕FREAD 1 1
|      ∧
      (1 3⍴9 ¯1 0)⎕FSTAC 1
      (⎕FRDAC 1)(⎕FRDAC 2)
 9 ¯1 0        
      ⍝ Whole-file changes wait until the transaction is over.
      ⎕FRESIZE 1
FILE ACCESS ERROR: Operation disallowed whilst a transaction is taking place
|      ⎕FRESIZE 1
|      ∧
      ('Z' 1)⎕FPROPS 1
FILE ACCESS ERROR: Operation disallowed whilst a transaction is taking place
|      ('Z' 1)⎕FPROPS 1
|             ∧
      ⍝ A file without transactions takes no update under an identifier.
      'plain'⎕FCREATE 3
      1 ⎕FAPPEND 3
FILE ACCESS ERROR: Component file does not support transactions
|      1 ⎕FAPPEND 3
|        ∧
      1(3323⌶)3
FILE ACCESS ERROR: Component file does not support transactions
|      1(3323⌶)3
|       ∧
      0 1(3323⌶)3
LENGTH ERROR: Invalid left argument
|      0 1(3323⌶)3
|         ∧
      ⎕FUNTIE 3
      'plain'(⎕FTIE⍠'Frozen' 1)3
FILE ACCESS ERROR: Component file does not support transactions
|      'plain'(⎕FTIE⍠'Frozen' 1)3
|             ∧
      ⍝ A new identifier: the next update ends transaction 5 and opens one under 7, whose committed state is 5's result.
      ⎕←3320⌶7
5
      'c7'⎕FAPPEND 1
      (2↑⎕FSIZE 2),⎕FREAD¨2,¨3 6
2 7  new3  c6 
      ⍝ A file holding another identifier's transaction cannot be tied Frozen.
      {}3320⌶8
      't'(⎕FSTIE⍠'Frozen' 1)3
FILE ACCESS ERROR: File still contains data from transaction 7 which should be removed by the server
|      't'(⎕FSTIE⍠'Frozen' 1)3
|         ∧
      {}3320⌶7
      ⍝ A tie left out of the transaction ends it and writes the committed state straight away; setting the identifier again clears the exemption.
      1(3323⌶)1
0
      'x7'⎕FREPLACE 1 7
      ⎕FREAD 2 7
x7
      1(3323⌶)1
1
      {}3320⌶7
      0(3323⌶)1
1
      {}3320⌶9
      0(3323⌶)1
0
      ⍝ Tied again without Frozen, the file goes on with its open transaction.
      'y'⎕FREPLACE 1 4
      ⎕FUNTIE 1
      't'⎕FSTIE 1
      ⎕FREAD¨(1 4)(2 4)
y c4 
      ⍝ Without an identifier the next update ends it; a Frozen tie then has nothing to see.
      {}3320⌶0
      ⎕FREAD 2 4
FILE ACCESS ERROR: No transaction ID is set
|      ⎕FREAD 2 4
|      ∧
      ⎕FUNTIE 2
      'z'⎕FREPLACE 1 4
      ⎕FREAD¨1,¨2+⍳5
 new3 z c5  c6  x7 
      ⎕FUNTIE 1
      ⍝ A second header that does not hold together is damage; a Frozen tie still reads the committed state.
      'd'(⎕FCREATE⍠'B' 1)1
      'd1'⎕FAPPEND 1
      {}3320⌶4
      'd2'⎕FAPPEND 1
      ⎕FUNTIE 1
      hdr←{'d.vcf'⎕NTIE ¯1 ⋄ r←⎕NREAD ¯1 83 ⍵ 0 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      put←{'d.vcf'⎕NTIE ¯1 ⋄ ⍺ ⎕NREPLACE ¯1 ⍵ 83 ⋄ ⎕NUNTIE ¯1}
      h←hdr 256
      at←256⊥⌽256|h[184+⍳8]
      (at≥256),(h[192+⍳8]≡4,7⍴0)
1 1
      (8⍴0)put at
      'd'⎕FTIE 1
FILE DAMAGED: Unable to read file header
|      'd'⎕FTIE 1
|         ∧
      'd'(⎕FTIE⍠'Frozen' 1)1
      2↑⎕FSIZE 1
1 2
      ⎕FUNTIE 1
      (8⍴127)put 184
      'd'⎕FTIE 1
FILE DAMAGED: Unable to read file header
|      'd'⎕FTIE 1
|         ∧
      {}3320⌶0
      ⍝ A torn journal record dropped on tying leaves an open transaction as it was: the tie goes on with the working state, not over the committed one a Frozen tie reads.
      'tr'(⎕FCREATE⍠'B' 1)1
      {}{('c',⍕⍵)⎕FAPPEND 1}¨⍳3
      {}3320⌶6
      'w2'⎕FREPLACE 1 2
      ⎕FUNTIE 1
      size←{'tr.vcf'⎕NTIE ¯1 ⋄ r←⎕NSIZE ¯1 ⋄ ⎕NUNTIE ¯1 ⋄ r}
      wr←{'tr.vcf'⎕NTIE ¯1 ⋄ (⍺-256×⍺>127)⎕NREPLACE ¯1 ⍵ 83 ⋄ ⎕NUNTIE ¯1}
      at←size 0
      (4 8⍴⍳32)wr at
      (⌽(8⍴256)⊤at)wr 72
      'tr'⎕FTIE 1
      ⎕FREAD 1 2
w2
      'w3'⎕FREPLACE 1 3
      ⎕FUNTIE 1
      'tr'⎕FSTIE 1
      'tr'(⎕FSTIE⍠'Frozen' 1)2
      ⎕FREAD¨1 2∘.,⍳3
 c1  w2  w3 
 c1  c2  c3 
      ⎕FUNTIE 2
      {}3320⌶0
      'c4'⎕FAPPEND 1
      ⎕FREAD¨1,¨⍳4
 c1  w2  w3  c4 
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'tr'

      ⍝ What only the committed state used is freed when a transaction ends: thirty more leave the file as long as thirty did.
      'big'(⎕FCREATE⍠'B' 1)1
      {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳300
      sz←{3⊃⎕FSIZE 1}
      {}{3320⌶⍵ ⋄ (100⍴⍵)⎕FREPLACE 1 5}¨⍳30
      {}3320⌶0 ⋄ 'e'⎕FREPLACE 1 6
      s1←sz 0
      {}{3320⌶⍵ ⋄ (100⍴⍵)⎕FREPLACE 1 5}¨⍳30
      {}3320⌶0 ⋄ 'e'⎕FREPLACE 1 6
      s1=sz 0
1
      ⍝ A transaction over three index levels: replacements, drops from both ends, appends past the end.
      {}3320⌶1
      ⎕FUNTIE 1
      'big'⎕FSTIE 1
      'big'(⎕FSTIE⍠'Frozen' 1)2
      {}{(⍵⍴'x')⎕FREPLACE 1 ⍵}¨10×⍳29
      ⎕FDROP 1 40
      ⎕FDROP 1 ¯20
      {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳50
      (2↑⎕FSIZE 1)(2↑⎕FSIZE 2)
 41 331  1 301 
      ∧/{(⎕FREAD 2 ⍵)≡⍵⍴⍵}¨(⍳300)~5 6
1
      want←{⍵>280:(⍵-280)⍴⍵-280 ⋄ ⍵∊10×⍳29:⍵⍴'x' ⋄ ⍵⍴⍵}
      ∧/{(⎕FREAD 1 ⍵)≡want ⍵}¨40↓⍳330
1
      {}3320⌶0
      ⎕FUNTIE 2
      1 ⎕FAPPEND 1
      ∧/{(⎕FREAD 1 ⍵)≡want ⍵}¨40↓⍳330
1
      ⍝ Its free space is whole: a second round of appends and drops leaves the file as long as the first.
      ⎕FDROP 1 ¯1
      {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳300
      ⎕FDROP 1 ¯300
      s3←sz 0
      {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳300
      ⎕FDROP 1 ¯300
      s3=sz 0
1
