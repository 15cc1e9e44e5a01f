#! -q
#in a fresh directory
#no relocation stress
      ⍝ A small file with components of several kinds, free blocks and an access matrix.
      'good'⎕FCREATE 1
      {}(⍳10)('abc')(2 2⍴1.5)(⊂'x'(1 2))(3J4)(1 0 1)⎕FAPPEND¨1
      {}(⍳20)⎕FREPLACE 1 5
      (1 3⍴0 ¯1 0)⎕FSTAC 1
      {}⎕FDROP 1 1
      ⎕FUNTIE 1
      'good.vcf'⎕NTIE ¯1
      b←⎕NREAD ¯1 83 (⎕NSIZE ¯1) 0
      ⎕NUNTIE ¯1
      ≢b
2328
      ⍝ Every operation on a copy cut short or with one byte changed ends with a value or a file error, never worse.
      put←{'bad.vcf'⎕NCREATE ¯2 ⋄ ⍵ ⎕NAPPEND ¯2 83 ⋄ ⎕NUNTIE ¯2}
      ops←{0::⎕EN ⋄ t←'bad'⎕FTIE 0 ⋄ s←⎕FSIZE t ⋄ r←{0::⎕EN ⋄ ⎕FREAD t ⍵}¨(⊃s)+⍳10⌊0⌈(2⊃s)-⊃s ⋄ r←⎕FRDAC t ⋄ r←⎕FHIST t ⋄ r←{0::⎕EN ⋄ 7 ⎕FAPPEND t}0 ⋄ r←{0::⎕EN ⋄ (⍳9)⎕FREPLACE t,⊃s}0 ⋄ r←{0::⎕EN ⋄ ⎕FDROP t 1}0 ⋄ r←{0::⎕EN ⋄ ⎕FDROP t ¯1}0 ⋄ 0}
      try←{put ⍵ ⋄ e←ops 0 ⋄ {}⎕FUNTIE ⎕FNUMS ⋄ ⎕NDELETE 'bad.vcf' ⋄ e}
      set←{b2←b ⋄ b2[⍵]←⍺ ⋄ b2}
      cut←{try ⍵↑b}¨⍳≢b
      {⍵[⍋⍵]}∪cut
0 22 23 38
      zero←{try 0 set ⍵}¨⍳≢b
      {⍵[⍋⍵]}∪zero
0 22 23 38
      inv←{try (-1+b[⍵])set ⍵}¨⍳≢b
      {⍵[⍋⍵]}∪inv
0 22 23 38
      ⍝ The same without checksum verification: the reader meets the damage itself (a changed kind word where a version marker may stand reads as one of a later version: DOMAIN ERROR).
      {}3002⌶0
      cut←{try ⍵↑b}¨⍳≢b
      {⍵[⍋⍵]}∪cut
0 22 23 38
      zero←{try 0 set ⍵}¨⍳≢b
      {⍵[⍋⍵]}∪zero
0 11 22 23 38
      inv←{try (-1+b[⍵])set ⍵}¨⍳≢b
      {⍵[⍋⍵]}∪inv
0 11 22 23 38
      ⍝ A zeroed count word of the access matrix's array is no value at all: damaged, never an empty result.
      t←'bad'⎕FTIE 0⊣put 0 set 1481
      ⎕FRDAC t
FILE COMPONENT DAMAGED: Incoming array is invalid
|      ⎕FRDAC t
|      ∧
      ⎕FUNTIE t ⋄ ⎕NDELETE 'bad.vcf'
      {}3002⌶1
      ⍝ The good file is untouched by all this.
      'good'⎕FTIE 1
      2↑⎕FSIZE 1
2 7
      ⎕FREAD 1 2
abc
      ⎕FUNTIE 1
      ⍝ A stored empty array whose prototype's record is an empty slot's: damaged, never read as an array with a hole in it.
      t←'hole'⎕FCREATE 0 ⋄ (0⍴⊂1 2)⎕FAPPEND t ⋄ (2 0⍴⊂'ab')⎕FAPPEND t ⋄ ⎕FUNTIE t
      ⎕FX 'Hole v;n;f;at' 'n←''hole.vcf''⎕NTIE 0' 'f←⎕NREAD n 83 (⎕NSIZE n) 0' 'at←¯1+⊃⍸(2↓1(220⌶)v)⍷f' '(8⍴0)⎕NREPLACE n (at+8×2+≢⍴v) 83' '⎕NUNTIE n'
Hole
      Hole 0⍴⊂1 2 ⋄ Hole 2 0⍴⊂'ab'
      'hole'⎕FTIE 1
      ⎕FREAD 1 1
FILE COMPONENT DAMAGED: Component checksum mismatch
|      ⎕FREAD 1 1
|      ∧
      {}3002⌶0
      ⎕FREAD 1 1
FILE COMPONENT DAMAGED: Incoming array is invalid
|      ⎕FREAD 1 1
|      ∧
      ⎕FREAD 1 2
FILE COMPONENT DAMAGED: Incoming array is invalid
|      ⎕FREAD 1 2
|      ∧
      {}3002⌶1
      ⎕FUNTIE 1
