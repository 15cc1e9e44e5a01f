#! -q
      ⍝ fields of blanks: which are numbers, and their values
      ⎕VFI '7 x 2E3 ¯0.5'
 1 0 1 1  7 0 2000 ¯0.5 
      ⎕VFI '1 2.5 x ¯3'
 1 1 0 1  1 2.5 0 ¯3 
      ⎕VFI '  12   3  '
 1 1  12 3 
      (v n)←⎕VFI '' ⋄ (⍴v)(⍴n)
 0  0 
      ⎕VFI '1.2.3 1e2 ¯ -1 1E'
 0 1 0 0 0  0 100 0 0 0 
      ⍝ separators
      ',' ⎕VFI '1,,2'
 1 1 1  1 0 2 
      ',' ⎕VFI '1,'
 1 1  1 0 
      ',' ⎕VFI ',1'
 1 1  0 1 
      ' ,' ⎕VFI '1 , 2'
 1 1  1 2 
      ' ,' ⎕VFI '1  2'
 1 1  1 2 
      ',;' ⎕VFI '1;2,3'
 1 1 1  1 2 3 
      ',' ⎕VFI '1 ,2 x,3'
 1 0 1  1 0 3 
      '' ⎕VFI '1 2'
 0  0 
      '' ⎕VFI '12'
 1  12 
      ⍝ complex values make the whole result complex
      ⎕VFI '1 2J3'
 1 1  1 2J3 
      ⎕VFI '1J1 2'
 1 1  1J1 2 
      ⍝ decimal under ⎕FR 1287
      ⎕FR←1287
      (v n)←⎕VFI '0.1 x' ⋄ v ⋄ ⎕DR n
1 0
1287
      n=0.1 0
1 1
      ⎕FR←645
      ⍝ wide texts
      ⎕VFI '1',(⎕UCS 8364),' 2'
 0 1  0 2 
      ⎕VFI (⎕UCS 128512),' 3'
 0 1  0 3 
      ⍝ arguments
      ⎕VFI 2 2⍴'12'
RANK ERROR
|      ⎕VFI 2 2⍴'12'
|      ∧
      ⎕VFI 12
DOMAIN ERROR
|      ⎕VFI 12
|      ∧
      ⎕VFI ⊂'12'
DOMAIN ERROR
|      ⎕VFI⊂'12'
|      ∧
      1 ⎕VFI '12'
DOMAIN ERROR
|      1 ⎕VFI'12'
|        ∧
      (2 2⍴',') ⎕VFI '12'
RANK ERROR
|      (2 2⍴',')⎕VFI'12'
|               ∧
      ⍝ with complex numbers switched off, a complex field is no number
      z←2050⌶1
      ⎕VFI '1 2J3'
 1 0  1 0 
      z←2050⌶0
      ⎕VFI '2J3'
 1  2J3 
