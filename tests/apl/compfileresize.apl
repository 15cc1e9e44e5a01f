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

      ⍝ A file near its limit whose lowest hole is too small for the next block: a raised or removed limit holds while compacting; without a journal every block slides down, so the old or a lowered limit never stops it; a lowered limit is checked against the result.
      k←0
      ⎕FX 'r←j Near a;lim' '(lim n)←a' 'k←k+1' 'nm←''n'',⍕k' 'r←nm(⎕FCREATE⍠''J''j)0' '{}(3⍴1)(n⍴2)(3⍴3)(3⍴4)⎕FAPPEND¨r' 'lim ⎕FRESIZE r' '(300⍴5)⎕FREPLACE r 1'
Near
      ⎕FX 'r←Back t' 'r←(300⍴5)(n⍴2)(3⍴3)(3⍴4)≡⎕FREAD¨t,¨⍳4' '⎕FUNTIE t' 'r←r,0=≢''FORCE''⎕FCHK nm'
Back
      t←0 Near 1640 200
      100000 ⎕FRESIZE t
      ⎕FSIZE t
1 5 1464 100000
      Back t
1 1
      t←0 Near 3440 2000
      ⎕FSIZE t
1 5 3400 3440
      100000 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3264 100000
      Back t
1 1
      t←0 Near 3440 2000
      0 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3264 1.844674407E19
      Back t
1 1
      t←0 Near 3440 2000
      ⎕FRESIZE t
      ⎕FSIZE t
1 5 3264 3440
      3420 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3264 3420
      3300 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3264 3300
      3200 ⎕FRESIZE t
FILE FULL: File too big
|      3200 ⎕FRESIZE t
|           ∧
      ⎕FSIZE t
1 5 3264 3300
      Back t
1 1
      t←2 Near 4048 2000
      ⎕FSIZE t
1 5 4008 4048
      100000 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3592 100000
      Back t
1 1
      t←2 Near 4048 2000
      0 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3592 1.844674407E19
      Back t
1 1
      t←2 Near 4048 2000
      ⎕FRESIZE t
      ⎕FSIZE t
1 5 3528 4048
      4008 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3856 4008
      3600 ⎕FRESIZE t
      ⎕FSIZE t
1 5 3528 3600
      3500 ⎕FRESIZE t
FILE FULL: File too big
|      3500 ⎕FRESIZE t
|           ∧
      ⎕FSIZE t
1 5 3528 3600
      Back t
1 1
