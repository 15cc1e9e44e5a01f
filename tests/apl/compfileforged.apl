#! -q
#in a fresh directory
      ⍝ Forged metadata in a file without a journal: an index deeper than 8 levels, free-tree links that lead back to their own node.  Every update and read gives a value or a file error (FILE FULL 21, FILE DAMAGED 23), never a crash or a walk without end, and ⎕FCHK names the damage.
      'good'(⎕FCREATE⍠('J' 0)('C' 1))1 ⋄ {}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳40 ⋄ {}{((100+⍵)⍴'x')⎕FREPLACE 1 ⍵}¨4×⍳8 ⋄ ⎕FUNTIE 1
      'good.vcf'⎕NTIE ¯3 ⋄ b←⎕NREAD ¯3 83 (⎕NSIZE ¯3) 0 ⋄ ⎕NUNTIE ¯3
      get←{'bad.vcf'⎕NTIE ¯1 ⋄ r←⎕NREAD ¯1 83 ⍵ ⍺ ⋄ ⎕NUNTIE ¯1 ⋄ r}
      put←{'bad.vcf'⎕NTIE ¯1 ⋄ ⍺ ⎕NREPLACE ¯1 ⍵ 83 ⋄ ⎕NUNTIE ¯1}
      int←{256⊥⌽256|⍵}
      bytes←{¯128+256|128+⌽(8⍴256)⊤⍵}
      fresh←{_←{0::0 ⋄ ⎕NDELETE 'bad.vcf'}0 ⋄ _←'bad.vcf'⎕NCREATE ¯2 ⋄ _←b ⎕NAPPEND ¯2 ⋄ ⎕NUNTIE ¯2}
      ⍝ A read, an append, a drop, a replacement, a compaction: each one's error number, 0 when it worked.
      ops←{t←'bad'⎕FTIE 0 ⋄ r←{0::⎕EN ⋄ 0⊣⎕FREAD t 5}0 ⋄ r,←{0::⎕EN ⋄ 0⊣7 ⎕FAPPEND t}0 ⋄ r,←{0::⎕EN ⋄ 0⊣⎕FDROP t 1}0 ⋄ r,←{0::⎕EN ⋄ 0⊣(⍳300)⎕FREPLACE t 9}0 ⋄ r,←{0::⎕EN ⋄ 0⊣⎕FRESIZE t}0 ⋄ ⎕FUNTIE t ⋄ r}
      fresh 0
      ops 0
0 0 0 0 0
      'FORCE'⎕FCHK'bad'

      ⍝ The index's depth byte says 9.
      fresh 0
      9 put 7
      'FORCE'⎕FCHK'bad'
¯2 ¯4 ¯7
      ops 0
23 23 23 23 23
      ⍝ The root of both free trees (the final free block) links to itself: left and right in the tree by address, left and in its chain in the tree by size.
      root←int 40 get 8
      root=int 48 get 8
1
      {fresh 0 ⋄ (bytes root)put root+⍵ ⋄ 'FORCE'⎕FCHK'bad'}¨8 16 24 40
 ¯1 ¯4  ¯1 ¯4  ¯1  ¯1 
      {fresh 0 ⋄ (bytes root)put root+⍵ ⋄ ops 0}¨8 16 24 40
 0 0 23 23 23  0 23 0 21 23  0 23 23 23 0  0 0 0 0 0 
      ⍝ Links to nothing: the tree by size, the index's root.
      fresh 0 ⋄ (8⍴0)put 48 ⋄ 'FORCE'⎕FCHK'bad'
¯1
      ops 0
0 21 0 21 0
      fresh 0 ⋄ (8⍴0)put 24 ⋄ (¯2 ¯4,⍳40)≡'FORCE'⎕FCHK'bad'
1
      ops 0
23 23 23 23 23
      ⍝ The good file is untouched by all this.
      v←{⍵⍴⍵}¨⍳40 ⋄ v[4×⍳8]←{(100+⍵)⍴'x'}¨4×⍳8
      'good'⎕FTIE 1 ⋄ r←v≡⎕FREAD¨1,¨⍳40 ⋄ ⎕FUNTIE 1 ⋄ r,0=≢'FORCE'⎕FCHK'good'
1 1
