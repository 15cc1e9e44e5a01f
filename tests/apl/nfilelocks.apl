#! -q
#in a fresh directory
      ⍝ Two ties of one file hold two locks of their own, as two processes would.
      'f'⎕NCREATE ¯1
      (100⍴'x') ⎕NAPPEND ¯1
      './f'⎕NTIE ¯2
      ⊢2 ⎕NLOCK ¯1 0 10
¯1 0 10
      1 0 ⎕NLOCK ¯2 0 10
TIMEOUT: Unable to lock file
|      1 0 ⎕NLOCK ¯2 0 10
|          ∧
      1 0 ⎕NLOCK ¯2 10 10
      t←⎕AI[3] ⋄ 1 1 ⎕NLOCK ¯2 5 1 ⋄ 900<⎕AI[3]-t
TIMEOUT: Unable to lock file
|      t←⎕AI[3] ⋄ 1 1 ⎕NLOCK ¯2 5 1 ⋄ 900<⎕AI[3]-t
|                     ∧
      900<⎕AI[3]-t
1
      ⍝ An unlock names the range exactly as it was locked.
      0 ⎕NLOCK ¯1 0 5
DOMAIN ERROR: Unable to lock file
|      0 ⎕NLOCK ¯1 0 5
|        ∧
      0 ⎕NLOCK ¯1 0 10
      1 0 ⎕NLOCK ¯2 0 10
      0 ⎕NLOCK ¯2 0 10
      0 ⎕NLOCK ¯2 10 10
      2 ⎕NLOCK ¯1
      0 ⎕NLOCK ¯1
      3 ⎕NLOCK ¯1
DOMAIN ERROR: Invalid lock type
|      3 ⎕NLOCK ¯1
|        ∧
      1 2 3 ⎕NLOCK ¯1
LENGTH ERROR: Invalid left argument
|      1 2 3 ⎕NLOCK ¯1
|            ∧
      1 ⎕NLOCK ¯1 ¯5
DOMAIN ERROR: Invalid file offset
|      1 ⎕NLOCK ¯1 ¯5
|        ∧
      1 ⎕NLOCK ¯1 0 ¯5
DOMAIN ERROR: Invalid length
|      1 ⎕NLOCK ¯1 0 ¯5
|        ∧
      1 (2*40) ⎕NLOCK ¯1
DOMAIN ERROR: Invalid timeout
|      1(2*40)⎕NLOCK ¯1
|             ∧
      ⍝ Renaming keeps the tie; a name tied elsewhere is refused.
      ⎕NUNTIE ¯2
      'g'⎕NCREATE ¯2
      'g' ⎕NRENAME ¯1
DOMAIN ERROR: File already tied
|      'g'⎕NRENAME ¯1
|         ∧
      ⎕NNAMES
f
g
      ⊢'h' ⎕NRENAME ¯1
¯1
      ⎕NNAMES
h
g
      ⎕NREAD ¯1 80 3 0
xxx
      ⎕NEXISTS (,'f') (,'h')
0 1
      'nodir/x' ⎕NRENAME ¯1
FILE NAME ERROR: h: Unable to open file ("No such file or directory")
|      'nodir/x'⎕NRENAME ¯1
|               ∧
      ⎕NREAD ¯1 80 3 0
xxx
      ⍝ Erasing asks for the name as tied.
      'H' ⎕NERASE ¯1
FILE NAME ERROR: h: File name mismatch
|      'H'⎕NERASE ¯1
|         ∧
      ⊢'h' ⎕NERASE ¯1
¯1
      ⎕NNUMS ⋄ ⎕NEXISTS 'h'
¯2
0
      ⍝ The 8-bit translation: ⎕AV positions through a table to bytes.
      ⍴⎕NXLATE ¯2
256
      (⎕NXLATE ¯2)≡⎕NXLATE 0
1
      (1⌽¯1+⍳256)⎕NXLATE ¯2
      (⎕NXLATE ¯2)≡1⌽¯1+⍳256
1
      (⍳256)⎕NXLATE ¯2
DOMAIN ERROR: Translate vector element value out of range
|      (⍳256)⎕NXLATE ¯2
|            ∧
      (¯1+⍳256)⎕NXLATE ¯2
      (⎕NXLATE ¯2)≡¯1+⍳256
1
      'ABC' ⎕NAPPEND ¯2 82
      ⎕NREAD ¯2 83 3 0
65 66 67
      ⎕NREAD ¯2 82 3 0
ABC
      (256⍴65)⎕NXLATE ¯2
      'AB' ⎕NREPLACE ¯2 0 82
      ⎕NREAD ¯2 83 3 0
65 65 67
      ⎕AV[1]=⎕NREAD ¯2 82 3 0
1 1 1
      (255⍴0)⎕NXLATE ¯2
LENGTH ERROR: Translate vector should have 256 elements
|      (255⍴0)⎕NXLATE ¯2
|             ∧
      (256⍴256)⎕NXLATE ¯2
DOMAIN ERROR: Translate vector element value out of range
|      (256⍴256)⎕NXLATE ¯2
|               ∧
      ⎕NXLATE ¯7
FILE TIE ERROR: Tie number not in use
|      ⎕NXLATE ¯7
|      ∧
      ⎕NXLATE ¯2 ¯1
LENGTH ERROR: Invalid right argument
|      ⎕NXLATE ¯2 ¯1
|      ∧
      ⍝ A new tie gets the shared default tables.
      'k'⎕NCREATE ¯3
      (⎕NXLATE ¯3)≡⎕NXLATE 0
1
      'k'⎕NCREATE⍠'IfExists' 'Replace'⊢0
FILE NAME ERROR: k: Unable to create file
|      'k'⎕NCREATE⍠'IfExists' 'Replace'⊢0
|         ∧
      ⎕NUNTIE ⎕NNUMS
