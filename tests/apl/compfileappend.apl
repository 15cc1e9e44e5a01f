#! -q
#in a fresh directory
      ⍝ appends to a file without a journal, among the other operations
      'a'(⎕FCREATE⍠('J' 0))1
      c←(⍳10)'abcdefgh'(2 2⍴1.5) ⋄ big←200000⍴0.25 ⋄ vals←c ⍬ '' 7 (⊂⊂'x') big (0 3⍴0) c
      ⊢{⍵ ⎕FAPPEND 1}¨vals
1 2 3 4 5 6 7 8
      vals≡{⎕FREAD 1 ⍵}¨⍳8
1
      ⍝ a run of appends past several index blocks, then each read back
      ⊢⊃⌽{(⍵⍴⍵)⎕FAPPEND 1}¨⍳40
48
      ∧/{(⍵⍴⍵)≡⎕FREAD 1 (8+⍵)}¨⍳40
1
      ⍝ after a drop the numbers go on; replaces and reads between appends
      ⎕FDROP 1 ¯5 ⋄ 2↑⎕FSIZE 1
1 44
      ⊢(⍳3)⎕FAPPEND 1
44
      'r'⎕FREPLACE 1 2 ⋄ (⎕FREAD 1 2)(⎕FREAD 1 44)
r 1 2 3 
      ⊢'s'⎕FAPPEND 1 ⋄ ⊢'t'⎕FAPPEND 1
45
46
      (⎕FREAD¨1,¨44 45 46) ⋄ 2↑⎕FSIZE 1
 1 2 3 st
1 47
      ⎕FDROP 1 40 ⋄ ⊢big ⎕FAPPEND 1 ⋄ (⎕FREAD 1 47)≡big
47
1
      ⍝ two files taking turns
      'b'(⎕FCREATE⍠('J' 0))2
      ⊢{(⍵ ⎕FAPPEND 1),⍵ ⎕FAPPEND 2}¨'uv'
 48 1  49 2 
      (⎕FREAD¨1,¨48 49) (⎕FREAD¨2,¨1 2)
 uv  uv 
      ⍝ untied and tied again under the same number
      ⎕FUNTIE 1 ⋄ 'a'⎕FTIE 1 ⋄ ⊢'w'⎕FAPPEND 1 ⋄ ⎕FREAD 1 50
50
w
      ⍝ erased and made again under the same name and number
      'a'⎕FERASE 1 ⋄ 'a'(⎕FCREATE⍠('J' 0))1
      ⊢'new'⎕FAPPEND 1 ⋄ ⊢⍬ ⎕FAPPEND 1 ⋄ (⎕FREAD 1 1)(⎕FREAD 1 2)(2↑⎕FSIZE 1)
1
2
 new    1 3 
      ⎕FUNTIE 1 2
      (0=≢'FORCE'⎕FCHK'a')(0=≢'FORCE'⎕FCHK'b')
1 1
      ⍝ a file at its size limit says so, and stays as it was
      'c'(⎕FCREATE⍠('J' 0))3 ⋄ {}⎕FAPPEND∘3¨(3⍴1)(3⍴2) ⋄ s←⎕FSIZE 3 ⋄ (3⊃s)⎕FRESIZE 3
      (1000⍴'x')⎕FAPPEND 3
FILE FULL: File size limit reached
|      (1000⍴'x')⎕FAPPEND 3
|                ∧
      (3↑s)≡3↑⎕FSIZE 3
1
      (3⍴3)⎕FAPPEND 3
FILE FULL: File size limit reached
|      (3⍴3)⎕FAPPEND 3
|           ∧
      ⎕FREAD¨3,¨1 2
 1 1 1  2 2 2 
      ⎕FUNTIE 3 ⋄ 0=≢'FORCE'⎕FCHK'c'
1
