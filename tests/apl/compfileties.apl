#! -q
#in a fresh directory
      ⍝ Creating: the size limit, the span, the name, the tie number.
      ('g' 303)⎕FCREATE 1
FILE FULL: Invalid file size
|      ('g' 303)⎕FCREATE 1
|               ∧
      ('g' 304)⎕FCREATE 1
      ⎕FSIZE 1
1 1 304 304
      ('g' 0)⎕FCREATE 2
FILE NAME ERROR: File exists
|      ('g' 0)⎕FCREATE 2
|             ∧
      'g'⎕FCREATE 2
FILE NAME ERROR: File exists
|      'g'⎕FCREATE 2
|         ∧
      ⎕FNUMS
1
      'h'⎕FCREATE 2 16
DOMAIN ERROR: Invalid span size
|      'h'⎕FCREATE 2 16
|         ∧
      'h'⎕FCREATE 2 32
DOMAIN ERROR: Invalid span size
|      'h'⎕FCREATE 2 32
|         ∧
      'h'⎕FCREATE 2 0
DOMAIN ERROR: Invalid span size
|      'h'⎕FCREATE 2 0
|         ∧
      'h'⎕FCREATE 2 64 1
LENGTH ERROR: Tie number and optional address size expected in right argument
|      'h'⎕FCREATE 2 64 1
|         ∧
      'h'⎕FCREATE 2 64
      'i'⎕FCREATE 1
FILE TIE ERROR: Tie number in use
|      'i'⎕FCREATE 1
|         ∧
      'i'⎕FCREATE 1.5
DOMAIN ERROR: Invalid tie number
|      'i'⎕FCREATE 1.5
|         ∧
      'i'⎕FCREATE ¯3
DOMAIN ERROR: Invalid tie number
|      'i'⎕FCREATE ¯3
|         ∧
      'i'⎕FCREATE 2147483648
DOMAIN ERROR: Invalid tie number
|      'i'⎕FCREATE 2147483648
|         ∧
      ''⎕FCREATE 3
FILE NAME ERROR: Invalid filename
|      ''⎕FCREATE 3
|        ∧
      '   '⎕FCREATE 3
FILE NAME ERROR: Invalid filename
|      '   '⎕FCREATE 3
|           ∧
      (2 2⍴'ab')⎕FCREATE 3
RANK ERROR: Invalid filename
|      (2 2⍴'ab')⎕FCREATE 3
|                ∧
      5 ⎕FCREATE 3
FILE NAME ERROR: Invalid filename
|      5 ⎕FCREATE 3
|        ∧
      ('j' 5 6)⎕FCREATE 3
LENGTH ERROR: Filename and optional file size limit expected in left argument
|      ('j' 5 6)⎕FCREATE 3
|               ∧
      ('j' ¯1)⎕FCREATE 3
DOMAIN ERROR: Invalid file size
|      ('j' ¯1)⎕FCREATE 3
|              ∧
      (260⍴'k')⎕FCREATE 3
FILE NAME ERROR: Invalid filename
|      (260⍴'k')⎕FCREATE 3
|               ∧
      (256⍴'k')⎕FCREATE 3
FILE NAME ERROR: Invalid filename
|      (256⍴'k')⎕FCREATE 3
|               ∧
      ⎕FUNTIE 3
      ⍝ Trailing blanks name the same file; 0 chooses the smallest free number.
      'g  '⎕FCREATE 0
FILE NAME ERROR: File exists
|      'g  '⎕FCREATE 0
|           ∧
      'a'⎕FCREATE 4
      'b'⎕FCREATE 0
3
      ⎕FNUMS
1 2 4 3
      ⎕FNAMES
g
h
a
b
      ⍝ Untying returns the numbers untied and passes over the others.
      ⎕FUNTIE 1 99 ¯3 2
      ⊢⎕FUNTIE 1 99 ¯3 2

      ⎕FNUMS
4 3
      ⍴⊢⎕FUNTIE ⍬
0
      ⎕FUNTIE 1.5
DOMAIN ERROR: Invalid tie number
|      ⎕FUNTIE 1.5
|      ∧
      ⎕FUNTIE 2 2⍴1
RANK ERROR: Invalid tie number
|      ⎕FUNTIE 2 2⍴1
|      ∧
      ⎕FUNTIE ⎕FNUMS
      ⍝ Tying: missing files, numbers in use, exclusive and shared ties together.
      'nosuch'⎕FTIE 1
FILE NAME ERROR: Unable to open file ("No such file or directory")
|      'nosuch'⎕FTIE 1
|              ∧
      'a.dat'⎕FTIE 1
FILE NAME ERROR: Unable to open file ("No such file or directory")
|      'a.dat'⎕FTIE 1
|             ∧
      'a'⎕FTIE 1
      'a'⎕FTIE 1
FILE TIE ERROR: Tie number in use
|      'a'⎕FTIE 1
|         ∧
      'b'⎕FTIE 2
      'b'⎕FSTIE 3
FILE TIED: File already tied
|      'b'⎕FSTIE 3
|         ∧
      'b'⎕FTIE 3
FILE TIED: File already tied
|      'b'⎕FTIE 3
|         ∧
      ⎕FUNTIE 2
      'b'⎕FSTIE 2
      'b'⎕FSTIE 3
      'b'⎕FTIE 4
FILE TIED: File already tied
|      'b'⎕FTIE 4
|         ∧
      'a'⎕FTIE 1 5
FILE TIE ERROR: Tie number in use
|      'a'⎕FTIE 1 5
|         ∧
      ⎕FNAMES
a
b
b
      ⎕FUNTIE ⎕FNUMS
      ⍝ A passnumber at tie time must be given again: user 0 has every access.
      'a'⎕FTIE 1 7
      ⎕FSIZE 1 7
1 1 304 1.844674407E19
      ⎕FUNTIE 1
      ⍝ The tie options.  Frozen ties are for transaction files under an identifier.
      'a'(⎕FTIE⍠'Frozen' 1)1
FILE ACCESS ERROR: No transaction ID is set
|      'a'(⎕FTIE⍠'Frozen' 1)1
|         ∧
      {}3320⌶1
      'a'(⎕FTIE⍠'Frozen' 1)1
FILE ACCESS ERROR: Component file does not support transactions
|      'a'(⎕FTIE⍠'Frozen' 1)1
|         ∧
      'ab'(⎕FCREATE⍠'B' 1)1
      ⎕FUNTIE 1
      'ab'(⎕FTIE⍠'Frozen' 1)1
      1 ⎕FAPPEND 1
FILE ACCESS ERROR: File opened read-only
|      1 ⎕FAPPEND 1
|        ∧
      ⎕FREAD 1 1
FILE INDEX ERROR: No such component
|      ⎕FREAD 1 1
|      ∧
      ⎕FUNTIE 1
      'a'(⎕FTIE⍠'ReadOnly' 1)1
      1 ⎕FAPPEND 1
FILE ACCESS ERROR: File opened read-only
|      1 ⎕FAPPEND 1
|        ∧
      ⎕FUNTIE 1
      'a'(⎕FTIE⍠'Concurrent' 1)1
DOMAIN ERROR: Invalid use of variant: 'Concurrent' option is only valid with 'Frozen', exclusively tied, files
|      'a'(⎕FTIE⍠'Concurrent' 1)1
|         ∧
      'a'(⎕FSTIE⍠('Concurrent' 1)('Frozen' 1))1
DOMAIN ERROR: Invalid use of variant: 'Concurrent' option is only valid with 'Frozen', exclusively tied, files
|      'a'(⎕FSTIE⍠('Concurrent' 1)('Frozen' 1))1
|         ∧
      'ab'(⎕FTIE⍠('Concurrent' 1)('Frozen' 1))1
      ⎕FSIZE 1
1 1 304 1.844674407E19
      ⎕FUNTIE 1
      {}3320⌶0
      'a'(⎕FTIE⍠'Frozen'(1 1))1
DOMAIN ERROR: Invalid use of variant: bad option value
|      'a'(⎕FTIE⍠'Frozen'(1 1))1
|         ∧
      'a'(⎕FTIE⍠'Frozen' 2)1
DOMAIN ERROR: Invalid use of variant: bad option value
|      'a'(⎕FTIE⍠'Frozen' 2)1
|         ∧
      ⍝ Files that are no component files: their first bytes say why.
      'plain.txt'⎕NCREATE ¯1
      (300⍴'x')⎕NAPPEND ¯1
      'plain.txt'⎕FTIE 1
FILE NAME ERROR: Not a component file (bad magic number)
|      'plain.txt'⎕FTIE 1
|                 ∧
      hdr←{(300⍴0)⎕NREPLACE ¯1 0 83 ⋄ ⍵⎕NREPLACE ¯1 0 83 ⋄ 'plain.txt'⎕FTIE 1}
      hdr ¯86 21 17 1
FILE NAME ERROR: Not a component file (nascent)
|      hdr←{(300⍴0)⎕NREPLACE ¯1 0 83 ⋄ ⍵ ⎕NREPLACE ¯1 0 83 ⋄ 'plain.txt'⎕FTIE 1}
|                                                                       ∧
      hdr ¯86 3 17 1
FILE NAME ERROR: Not a component file (bad magic number)
|      hdr←{(300⍴0)⎕NREPLACE ¯1 0 83 ⋄ ⍵ ⎕NREPLACE ¯1 0 83 ⋄ 'plain.txt'⎕FTIE 1}
|                                                                       ∧
      hdr ¯86 14 17 1 0 0 0 0 0 0 0 0
FILE DAMAGED: Incompatible file architecture
|      hdr←{(300⍴0)⎕NREPLACE ¯1 0 83 ⋄ ⍵ ⎕NREPLACE ¯1 0 83 ⋄ 'plain.txt'⎕FTIE 1}
|                                                                       ∧
      hdr ¯86 14 17 1 0 0 ¯92 0 1 0 0 0
FILE NAME ERROR: Unsupported archaic file architecture
|      hdr←{(300⍴0)⎕NREPLACE ¯1 0 83 ⋄ ⍵ ⎕NREPLACE ¯1 0 83 ⋄ 'plain.txt'⎕FTIE 1}
|                                                                       ∧
      hdr ¯86 14 17 1 0 0 ¯92 0 1 0 0 0 1 0 0 0 1,(27⍴0),1
      ⎕FSIZE 1
1 1 300 1.844674407E19
      1 ⎕FAPPEND 1
FILE FULL: Insufficient space in file
|      1 ⎕FAPPEND 1
|        ∧
      ⎕FUNTIE 1
      95 ⎕NRESIZE ¯1
      'plain.txt'⎕FTIE 1
FILE NAME ERROR: Not a component file (too short)
|      'plain.txt'⎕FTIE 1
|                 ∧
      ⍝ A small-span file (4-byte addresses) is read, never written.
      small←¯86 1 17 1 0 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0,(12⍴0),52 0 0 0 52 0 0 0,(8⍴0),¯4 ¯1 ¯1 ¯1
      small,←¯53 ¯1 ¯1 ¯1 0 0 0 0 2 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0
      hdr small
      'JCSU'⎕FPROPS 1
0 0 32 0
      ⎕FSIZE 1
1 1 300 4294967295
      1 ⎕FAPPEND 1
FILE ACCESS ERROR: Small-span files are read-only; ⎕FCOPY can create a writable large-span copy
|      1 ⎕FAPPEND 1
|        ∧
      ⎕FUNTIE 1
      'plain.txt'(⎕FTIE⍠'ReadOnly' 1)1
      1 ⎕FAPPEND 1
FILE ACCESS ERROR: File opened read-only
|      1 ⎕FAPPEND 1
|        ∧
      ⎕FUNTIE 1
      ⎕NUNTIE ¯1
      ⍝ Creation options: journaling, checksums, compression, transactions.
      'p1'(⎕FCREATE⍠'J' 0)1
      'JCZB'⎕FPROPS 1
0 1 0 0
      'p2'(⎕FCREATE⍠0)2
      'JCZB'⎕FPROPS 2
0 0 0 0
      'p3'(⎕FCREATE⍠('J' 3)('C' 1)('Z' 1))3
      'JCZB'⎕FPROPS 3
3 1 1 0
      'p4'(⎕FCREATE⍠('J' 2)('C' 0))4
DOMAIN ERROR: Selected journaling level requires checksumming
|      'p4'(⎕FCREATE⍠('J' 2)('C' 0))4
|          ∧
      'p4'(⎕FCREATE⍠'J' 4)4
DOMAIN ERROR: Invalid journaling level
|      'p4'(⎕FCREATE⍠'J' 4)4
|          ∧
      'p4'(⎕FCREATE⍠'C' 2)4
DOMAIN ERROR: Invalid checksumming level
|      'p4'(⎕FCREATE⍠'C' 2)4
|          ∧
      'p4'(⎕FCREATE⍠'S' 32)4
DOMAIN ERROR: Invalid span size
|      'p4'(⎕FCREATE⍠'S' 32)4
|          ∧
      'p4'(⎕FCREATE⍠('J' 0)('C' 0)('Z' 1))4
DOMAIN ERROR: File type does not allow compression to be set
|      'p4'(⎕FCREATE⍠('J' 0)('C' 0)('Z' 1))4
|          ∧
      'p4'(⎕FCREATE⍠('B' 1)('J' 0))4
DOMAIN ERROR: Transactioning only supported in 64-bit, journaled and checksummed component files
|      'p4'(⎕FCREATE⍠('B' 1)('J' 0))4
|          ∧
      'p4'(⎕FCREATE⍠'B' 1)4
      'JCBS'⎕FPROPS 4
1 1 1 64
      ⎕FUNTIE ⎕FNUMS
      ⍝ Properties: asked for, and set.
      'p3'⎕FSTIE 1
      ('Z' 0)⎕FPROPS 1
1
      'Z'⎕FPROPS 1
0
      ('J' 2)⎕FPROPS 1
DOMAIN ERROR: File must be exclusively tied
|      ('J' 2)⎕FPROPS 1
|             ∧
      (('J' 1)('J' 2))⎕FPROPS 1
DOMAIN ERROR: Duplicated property setting
|      (('J' 1)('J' 2))⎕FPROPS 1
|                      ∧
      ('J'(1 2))⎕FPROPS 1
RANK ERROR: Property name(s) or name/value pair(s) expected in left argument
|      ('J'(1 2))⎕FPROPS 1
|                ∧
      ('J' 9)⎕FPROPS 1
DOMAIN ERROR: Invalid journaling level
|      ('J' 9)⎕FPROPS 1
|             ∧
      ('Q' 1)⎕FPROPS 1
DOMAIN ERROR: Invalid property name
|      ('Q' 1)⎕FPROPS 1
|             ∧
      'Q'⎕FPROPS 1
DOMAIN ERROR: Invalid property name
|      'Q'⎕FPROPS 1
|         ∧
      1 2⎕FPROPS 1
DOMAIN ERROR: Property name(s) or name/value pair(s) expected in left argument
|      1 2 ⎕FPROPS 1
|          ∧
      ⎕FUNTIE 1
      ⍝ Erasing needs the name as given; renaming onto an existing file is refused.
      'a'⎕FTIE 1
      'a.vcf'⎕FERASE 1
FILE NAME ERROR: File name mismatch
|      'a.vcf'⎕FERASE 1
|             ∧
      'x'⎕FERASE 1
FILE NAME ERROR: File name mismatch
|      'x'⎕FERASE 1
|         ∧
      'b'⎕FRENAME 1
FILE NAME ERROR: File exists
|      'b'⎕FRENAME 1
|         ∧
      ⎕FNUMS
1
      'z'⎕FRENAME 1
      ⎕FNAMES
z
      7 ⎕FAPPEND 1
      'z'⎕FERASE 1
      ⎕FNUMS

      'z'⎕FTIE 1
FILE NAME ERROR: Unable to open file ("No such file or directory")
|      'z'⎕FTIE 1
|         ∧
      'b'⎕FSTIE 1
      'b'⎕FERASE 1
FILE ACCESS ERROR: File must be exclusively tied
|      'b'⎕FERASE 1
|         ∧
      'b'⎕FRENAME 1
FILE ACCESS ERROR: File must be exclusively tied
|      'b'⎕FRENAME 1
|         ∧
      ⎕FUNTIE 1
      ⍝ The defaults of new files and the checking of checksums.
      ⊢3006⌶0
64 1 1
      3003⌶32
DOMAIN ERROR: Invalid option value
|      3003⌶32
|          ∧
      ⊢3003⌶64
64
      ⊢3004⌶0
1
      3005⌶2
DOMAIN ERROR: Selected journaling level requires checksumming
|      3005⌶2
|          ∧
      ⊢3005⌶0
1
      ⊢3004⌶1
0
      ⊢3005⌶2
0
      'd2'⎕FCREATE 1
      'JC'⎕FPROPS 1
2 1
      3005⌶1
      3004⌶1 1
LENGTH ERROR: Invalid checksumming level
|      3004⌶1 1
|          ∧
      3004⌶,1
      3004⌶2
DOMAIN ERROR: Invalid checksumming level
|      3004⌶2
|          ∧
      3005⌶'x'
DOMAIN ERROR: Invalid journaling level
|      3005⌶'x'
|          ∧
      ⊢3008⌶1
¯1
      3008⌶1 0
LENGTH ERROR: Invalid option value
|      3008⌶1 0
|          ∧
      ⍴3009⌶1
0
      3002⌶2
DOMAIN ERROR: Invalid option value
|      3002⌶2
|          ∧
      (⍳5)⎕FAPPEND 1
      ⎕FUNTIE 1
      'd2.vcf'⎕NTIE ¯1
      (,9)⎕NREPLACE ¯1 304 83
      ⎕NUNTIE ¯1
      'd2'⎕FTIE 1
      ⎕FREAD 1 1
FILE COMPONENT DAMAGED: Component checksum mismatch
|      ⎕FREAD 1 1
|      ∧
      ⊢3002⌶0
1
      ⎕FREAD 1 1
9 2 3 4 5
      ⊢3002⌶1
0
      ⎕FUNTIE 1
      ⍝ A file cut short reads as damaged.
      'd2.vcf'⎕NTIE ¯1
      300 ⎕NRESIZE ¯1
      ⎕NUNTIE ¯1
      'd2'⎕FTIE 1
      ⎕FREAD 1 1
FILE DAMAGED: Unable to read file
|      ⎕FREAD 1 1
|      ∧
      ⎕FUNTIE 1
      ⍝ Two shared ties of one file in one process: holding both holds the file once, in either order, and never waits for itself.
      t←'holdtwice' ⎕FCREATE 0
      ⎕FUNTIE t
      a←'holdtwice' ⎕FSTIE 0
      b←'holdtwice' ⎕FSTIE 0
      ⎕FHOLD a b
      ⎕FHOLD b a
      ⎕FHOLD ⍬
      ⎕FUNTIE a b
      ⍝ 512 ties at once, of different files or of one file shared, each holding its locks; the 513th is refused and nothing is made for it.
      {}{('q',⍕⍵)⎕FCREATE ⍵}¨⍳512
      (≢⎕FNUMS),⌈/⎕FNUMS
512 512
      'quota'⎕FCREATE 0
FILE TIE QUOTA USED UP: Too many tied files
|      'quota'⎕FCREATE 0
|             ∧
      ⎕NEXISTS 'quota.vcf'
0
      'q7'⎕FSTIE 0
FILE TIE QUOTA USED UP: Too many tied files
|      'q7'⎕FSTIE 0
|          ∧
      ⎕FUNTIE 500
      ⊢'quota'⎕FCREATE 0
500
      {}10 ⎕FAPPEND 500
      ⎕FUNTIE ⎕FNUMS
      {}{'q1'⎕FSTIE ⍵}¨⍳512
      ⎕FHOLD ⍳512
      ⎕FREAD 200 1
FILE INDEX ERROR: No such component
|      ⎕FREAD 200 1
|      ∧
      'q1'⎕FSTIE 0
FILE TIE QUOTA USED UP: Too many tied files
|      'q1'⎕FSTIE 0
|          ∧
      ⎕FHOLD ⍬
      ⎕FUNTIE ⎕FNUMS
      'quota'⎕FTIE 1
      ⎕FREAD 1 1
10
