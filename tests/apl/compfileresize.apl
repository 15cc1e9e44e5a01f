#! -q
#in a fresh directory
      ⍝ ⎕FRESIZE compacts: the used blocks move down over the free space and the file ends after its final free block.
      'g'(⎕FCREATE⍠'J' 0)1
      {}(3⍴1)(200⍴2)(3⍴3)(3⍴4)⎕FAPPEND¨1
      ⍝ Replaced by a longer value, component 1 leaves a hole too small for component 2, which goes past the last block first.
      (300⍴5)⎕FREPLACE 1 1
      s←⎕FSIZE 1
      ⎕FRESIZE 1
      (⎕FSIZE 1)-s
0 0 ¯136 0
      (300⍴5)(200⍴2)(3⍴3)(3⍴4)≡⎕FREAD¨1,¨⍳4
1
      ⍝ Without free space below the final block nothing moves.
      ⎕FRESIZE 1
      (⎕FSIZE 1)-s
0 0 ¯136 0
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'g'

      ⍝ At every journaling level: half the components dropped, others replaced shorter and longer, the access matrix moved; the limit is set after the compaction.
      ⎕FX 'r←j Shrink n;s' 'n(⎕FCREATE⍠''J''j)1' '{}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳30' '(2 3⍴0 ¯1 0 9 1 0)⎕FSTAC 1' '{}{(⍵⍴⍵)⎕FAPPEND 1}¨30+⍳10' '{}⎕FDROP 1 12' '(500⍴''x'')⎕FREPLACE 1 20' '(3⍴''y'')⎕FREPLACE 1 25' 's←2 ⎕NINFO n,''.vcf''' '(s-100)⎕FRESIZE 1' 'r←(s-2 ⎕NINFO n,''.vcf''),(s-100)=4⊃⎕FSIZE 1' 'r←r,∧/{(⍵⍴⍵)≡⎕FREAD 1 ⍵}¨(12↓⍳40)~20 25' 'r←r,((500⍴''x'')≡⎕FREAD 1 20)∧(3⍴''y'')≡⎕FREAD 1 25' 'r←r,(2 3⍴0 ¯1 0 9 1 0)≡⎕FRDAC 1' '⎕FUNTIE 1' 'r←r,0=≢''FORCE''⎕FCHK n'
Shrink
      0 Shrink 'j0'
1208 1 1 1 1 1
      1 Shrink 'j1'
1632 1 1 1 1 1
      2 Shrink 'j2'
1632 1 1 1 1 1
      3 Shrink 'j3'
1632 1 1 1 1 1
      ⍝ More blocks above the first hole than one pass keeps: the lowest move first, the rest in later passes.
      'm'(⎕FCREATE⍠'J' 0)1
      {}{⍵ ⎕FAPPEND 1}¨⍳4200
      {}⎕FDROP 1 1
      s←2 ⎕NINFO'm.vcf'
      ⎕FRESIZE 1
      s-2 ⎕NINFO'm.vcf'
128
      (1↓⍳4200)≡{⎕FREAD 1 ⍵}¨1↓⍳4200
1
      ⎕FUNTIE 1
      'FORCE'⎕FCHK'm'

