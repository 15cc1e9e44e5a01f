#! -q APLNID=5
#in a fresh directory
      ⍝ A copy keeps the component numbers, every value, and each component's writer and time.
      'src'⎕FCREATE 1
      v←(⍳6)('abc'(2 2⍴⍳4))(⊂'x')(○1 2)(1 0 1)(0⍴⊂'')
      {⍵ ⎕FAPPEND 1}¨v
      ⎕FDROP 1 2
      (1 3⍴5 8705 0)⎕FSTAC 1
      'other'⎕FCREATE 3
      ⍝ The result is the smallest free tie number.
      'dst'⎕FCOPY 1
2
      2↑⎕FSIZE 2
3 7
      (2↓v)≡{⎕FREAD 2 ⍵}¨2+⍳4
1
      ({1↓⎕FRDCI 1 ⍵}¨2+⍳4)≡{1↓⎕FRDCI 2 ⍵}¨2+⍳4
1
      'JCZBSU'⎕FPROPS 2
1 1 0 0 64 1
      ⍝ The access matrix comes last: it lets the owner read and set it, not append.
      'x'⎕FAPPEND 2
FILE ACCESS ERROR: Prohibited by access matrix
|      'x'⎕FAPPEND 2
|         ∧
      ⎕FREAD 2 4
3.141592654 6.283185307
      ⎕FUNTIE 2 3
      (0 3⍴0)⎕FSTAC 1
      ⍝ Options choose the copy's properties; a lone level also sets checksums.
      'd0'(⎕FCOPY⍠('J' 0)('C' 0))1
2
      'JCZB'⎕FPROPS 2
0 0 0 0
      'd1'(⎕FCOPY⍠('J' 3)('Z' 1))1
3
      'JCZB'⎕FPROPS 3
3 1 1 0
      (2↓v)≡{⎕FREAD 3 ⍵}¨2+⍳4
1
      'd2'(⎕FCOPY⍠0)3
DOMAIN ERROR: Invalid file type whilst compression is set
|      'd2'(⎕FCOPY⍠0)3
|          ∧
      'd2'(⎕FCOPY⍠('J' 0)('C' 0)('Z' 0))3
4
      'JCZB'⎕FPROPS 4
0 0 0 0
      ⍝ A compressed source's copy is compressed unless told otherwise.
      'd3'⎕FCOPY 3
5
      'JCZB'⎕FPROPS 5
3 1 1 0
      (2↓v)≡{⎕FREAD 5 ⍵}¨2+⍳4
1
      ⍝ U 0: the copy keeps characters as ⎕AV positions; the source's U when not given
      'd4'(⎕FCOPY⍠'U' 0)1
6
      'U'⎕FPROPS 6
0
      (2↓v)≡{⎕FREAD 6 ⍵}¨2+⍳4
1
      (⎕UCS 10000)⎕FAPPEND 6
TRANSLATION ERROR: Unicode character ⎕UCS 10000 has no equivalent in Ventro (not in ⎕AVU)
|      (⎕UCS 10000)⎕FAPPEND 6
|                  ∧
      'd5'⎕FCOPY 6
7
      'U'⎕FPROPS 7
0
      ⎕FUNTIE 6 7
      ⎕FUNTIE 2 3 4 5
      ⍝ Raw mode copies the blocks as they lie, under the same checksumming only.
      'raw'(⎕FCOPY⍠'RawMode' 1)1
2
      (2↓v)≡{⎕FREAD 2 ⍵}¨2+⍳4
1
      ({1↓⎕FRDCI 1 ⍵}¨2+⍳4)≡{1↓⎕FRDCI 2 ⍵}¨2+⍳4
1
      'raw2'(⎕FCOPY⍠('RawMode' 1)('C' 0))1
DOMAIN ERROR: Invalid checksumming level
|      'raw2'(⎕FCOPY⍠('RawMode' 1)('C' 0))1
|            ∧
      ⎕NEXISTS'raw2.vcf'
0
      ⍝ Bad options and names; an existing file is left as it was.
      t←{0::⎕EN,⊂⎕DMX.(EM Message) ⋄ ⍺ ⍺⍺ ⍵}
      'x'(⎕FCOPY⍠'J' 4)t 1
11   DOMAIN ERROR  Invalid journaling level  
      'x'(⎕FCOPY⍠'C' 2)t 1
11   DOMAIN ERROR  Invalid checksumming level  
      'x'(⎕FCOPY⍠'S' 32)t 1
11   DOMAIN ERROR  Invalid span size  
      'x'(⎕FCOPY⍠'Z' 2)t 1
11   DOMAIN ERROR  Invalid compression level  
      'x'(⎕FCOPY⍠('J' 2)('C' 0))t 1
11   DOMAIN ERROR  Selected journaling level requires checksumming  
      'x'(⎕FCOPY⍠'Timeout' ¯1)t 1
11   DOMAIN ERROR  Invalid use of variant: bad option value  
      'x'(⎕FCOPY⍠'Timeout' 1.5)t 1
11   DOMAIN ERROR  Invalid use of variant: bad option value  
      'x'(⎕FCOPY⍠'RawMode' 2)t 1
11   DOMAIN ERROR  Invalid use of variant: bad option value  
      'x'(⎕FCOPY⍠4)t 1
11   DOMAIN ERROR  Invalid use of variant: bad option value  
      ⍝ A number is a name unless resuming.
      7 ⎕FCOPY t 1
22   FILE NAME ERROR  Invalid filename  
      'raw'⎕FCOPY t 1
22   FILE NAME ERROR  File exists  
      2↑⎕FSIZE 2
3 7
      'x'⎕FCOPY t 9
18   FILE TIE ERROR  Tie number not in use  
      'x'⎕FCOPY t 1 7
19   FILE ACCESS ERROR  Incorrect passnumber  
      ⎕NEXISTS'x.vcf'
0
      ⎕FUNTIE ⎕FNUMS
      ⍝ A small-span file (4-byte addresses, read only; owner 5) becomes a writable large-span copy: components 5 and 6.
      h←¯86 1 17 1 1 0 0 0 1 0 0 0 5 0 0 0 7 0 0 0 52 0 0 0,(8⍴0),¯88 0 0 0 ¯88 0 0 0,(8⍴0),92 0 0 0
      x←(4⍴0),116 0 0 0 ¯112 0 0 0,52⍴0
      c5←16 0 0 0 0 ¯54 ¯102 59 ¯6 0 7 0,5 0 0 0 31 2 0 0 3 0 0 0 10 20 30 0
      c6←12 0 0 0 0 47 104 89 ¯25 3 9 0,4 0 0 0 15 2 0 0 ¯7 0 0 0
      fr←88 ¯1 ¯1 ¯1 0 0 0 0 2 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0
      'small.vcf'⎕NCREATE ¯1 ⋄ (h,x,c5,c6,fr)⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1
      'small'⎕FTIE 1
      ⎕FREAD¨(1 5)(1 6)
 10 20 30  ¯7
      'big'⎕FCOPY 1
2
      'JCZBSU'⎕FPROPS 2
0 0 0 0 64 0
      2↑⎕FSIZE 2
5 7
      ⎕FREAD¨(2 5)(2 6)
 10 20 30  ¯7
      ⍝ writers 7 and 9; their times to the millisecond
      ({1↓⎕FRDCI 1 ⍵}¨5 6)≡{1↓⎕FRDCI 2 ⍵}¨5 6
1
      ⎕PP←17 ⋄ {1↓⎕FRDCI 2 ⍵}¨5 6
 7 60000000015  9 90000000059 
      ⊢'more'⎕FAPPEND 2
7
      1 ⎕FAPPEND 1
FILE ACCESS ERROR: Small-span files are read-only; ⎕FCOPY can create a writable large-span copy
|      1 ⎕FAPPEND 1
|        ∧
      'big2'(⎕FCOPY⍠'RawMode' 1)1
FILE ACCESS ERROR: Option invalid with small span files
|      'big2'(⎕FCOPY⍠'RawMode' 1)1
|            ∧
      ⎕FUNTIE ⎕FNUMS
      ⍝ An error while copying leaves no copy behind.
      'f'⎕FCREATE 1
      'f'⎕FAPPEND 1
      'QQQQQQQQQQQQQQQQ'⎕FAPPEND 1
      'f.vcf'⎕NTIE ¯1
      at←⊃⍸'QQQQQQQQ'⍷⎕UCS 256|⎕NREAD ¯1 83 ¯1 0
      (8⍴¯1)⎕NREPLACE ¯1(at-1)83
      ⎕NUNTIE ¯1
      'copy'⎕FCOPY 1
FILE COMPONENT DAMAGED: Component checksum mismatch
|      'copy'⎕FCOPY 1
|            ∧
      ⎕NEXISTS'copy.vcf'
0
      ⎕FNUMS
1
      ⎕FUNTIE 1
      ⍝ With a time limit the copy goes in slices: a Frozen source (a transaction file under an identifier); the pair of the copy's tie and its next component resumes it.
      'huge'(⎕FCREATE⍠'B' 1)1
      {(?1E6⍴0)⎕FAPPEND 1}¨⍳3
      'x'(⎕FCOPY⍠'Timeout' 1)1
DOMAIN ERROR: File must be tied in 'Frozen' mode
|      'x'(⎕FCOPY⍠'Timeout' 1)1
|         ∧
      ⎕FUNTIE 1
      {}3320⌶1
      'huge'(⎕FTIE⍠'Frozen' 1)1
      r←'slices'(⎕FCOPY⍠'Timeout' 1)1
      r
2 2
      (r+0 1)(⎕FCOPY⍠'Timeout' 1)t 1
11   DOMAIN ERROR  Invalid component number  
      (2 2⍴r)(⎕FCOPY⍠'Timeout' 1)t 1
4   RANK ERROR  Invalid left argument  
      (,2)(⎕FCOPY⍠'Timeout' 1)t 1
5   LENGTH ERROR  Invalid left argument  
      (99 2)(⎕FCOPY⍠'Timeout' 1)t 1
18   FILE TIE ERROR  Tie number not in use  
      go←{2≠≢⍵:⍵ ⋄ ∇ ⍵(⎕FCOPY⍠'Timeout' 1)1}
      go r
2
      ∧/{(⎕FREAD 1 ⍵)≡⎕FREAD 2 ⍵}¨⍳3
1
      ⍝ nothing left to copy
      2 4(⎕FCOPY⍠'Timeout' 1)t 1
11   DOMAIN ERROR  Invalid component number  
