#! -q
#no relocation stress
      ⍝ Every recognised operand gives what the general definition gives:
      ⍝ each pair is a recognised operand and an equivalent one that is not
      eq←{(⍺ ⍺⍺⌸⍵)≡⍺ ⍵⍵⌸⍵}
      meq←{(⍺⍺⌸⍵)≡⍵⍵⌸⍵}
      counts←{(⍺{≢⍵}eq{(≢⍵)}⍵),(⍺{⍺,≢⍵}eq{⍺,(≢⍵)}⍵),(⍺{⍺(≢⍵)}eq{⍺((≢⍵))}⍵),(⍺(⊢∘≢)eq{(≢⍵)}⍵),(⍺⊣eq{⍺⊣⍵}⍵),(⍺{⍺⍵}eq{⍺ ⍵⊣0}⍵),(⍺{⊂⍵}eq{(⊂⍵)}⍵)}
      mcounts←{({≢⍵}meq{(≢⍵)}⍵),({⍺,≢⍵}meq{⍺,(≢⍵)}⍵),({⍺(≢⍵)}meq{⍺((≢⍵))}⍵),(⊣meq{⍺⊣⍵}⍵),({⍺⍵}meq{⍺ ⍵⊣0}⍵),({⊂⍵}meq{(⊂⍵)}⍵),({≢∪⍵}meq{(≢∪⍵)}⍵)}
      distinct←{(⍺{≢∪⍵}eq{(≢∪⍵)}⍵),(⍺{⍺,≢∪⍵}eq{⍺,(≢∪⍵)}⍵),(⍺{⍺(≢∪⍵)}eq{⍺((≢∪⍵))}⍵)}
      sums←{(⍺{+⌿⍵}eq{(+⌿⍵)}⍵),(⍺{⍺,+⌿⍵}eq{⍺,(+⌿⍵)}⍵),(⍺{⍺(+⌿⍵)}eq{⍺((+⌿⍵))}⍵),(⍺{⌈⌿⍵}eq{(⌈⌿⍵)}⍵),(⍺{⌊⌿⍵}eq{(⌊⌿⍵)}⍵),(⍺(⊢∘(+⌿))eq{(+⌿⍵)}⍵)}
      vsums←{(⍺{+/⍵}eq{(+/⍵)}⍵),(⍺{⍺,+/⍵}eq{⍺,(+/⍵)}⍵),(⍺{⍺(+/⍵)}eq{⍺((+/⍵))}⍵),(⍺{⌈/⍵}eq{(⌈/⍵)}⍵),(⍺{⌊/⍵}eq{(⌊/⍵)}⍵),(⍺(⊢∘(+/))eq{(+/⍵)}⍵)}
      bools←{(⍺{∨⌿⍵}eq{(∨⌿⍵)}⍵),(⍺{∧⌿⍵}eq{(∧⌿⍵)}⍵),(⍺{=⌿⍵}eq{(=⌿⍵)}⍵),(⍺{≠⌿⍵}eq{(≠⌿⍵)}⍵),(⍺{+⌿⍵}eq{(+⌿⍵)}⍵)}
      all←{(⍺ counts ⍵),(⍺ distinct ⍵),(⍺ sums ⍵),(⍺ distinct n⍴⍳7),(⍺ distinct 0.5×n⍴⍳5),(⍺ distinct n⍴'ab' 'c'),(⍺ distinct n⍴1000+⍳5),(⍺ distinct n⍴¯40000 5 70000),(⍺ sums n⍴0.25×⍳9),(⍺ sums n 2⍴⍳9),(⍺ bools n⍴1 0 0 1 1),(⍺ bools n 8⍴1 0 0),(⍺ vsums n⍴1 0 0 1 1),(⍺ vsums n⍴1000+⍳17),(⍺ vsums n⍴¯100000 3 200000)⊣n←≢⍺}
      ⍝ Key types: characters of 1 and 2 bytes, small and wide integers,
      ⍝ floats, booleans, rows of 1, 2, 3 and 8 bytes, nested keys
      ∧/(11⍴'⍋⍒⍋⍳⍴') all 11⍴⍳4
1
      ∧/(200⍴¯128 127 0 ¯1) all ⍳200
1
      ∧/(200⍴¯32768 32767 0 300) all ⍳200
1
      ∧/(1000000×100⍴3 1 4 1 5 9 2 6) all ⍳100
1
      ∧/(0.5×100⍴3 1 4 1 5 9 2 6) all ⍳100
1
      ∧/(1+1E¯15×100⍴3 1 4 1 5) all ⍳100
1
      ∧/(0 0 0) all ⍳3
1
      ∧/(1 1) all ⍳2
1
      ∧/(7 1⍴'abacabd') all ⍳7
1
      ∧/(7 2⍴'abacabd') all ⍳7
1
      ∧/(6 8⍴1 0 0 1 1 0 1) all ⍳6
1
      ∧/(6 16⍴1 0 0 1 1) all ⍳6
1
      ∧/(6 3⍴1 0 0 1 1) all ⍳6
1
      ∧/(6 2⍴1 2 ¯3) all ⍳6
1
      ∧/(6 2⍴1000 2 ¯3) all ⍳6
1
      ∧/(⍳1) all ,5
1
      ∧/(1+1E¯14×60⍴0 0.6 1.2 5 0.7) all ⍳60
1
      ⎕CT←0
      ∧/(0.5×100⍴3 1 4 1 5 9 2 6) all ⍳100
1
      ∧/(1+1E¯15×100⍴3 1 4 1 5) all ⍳100
1
      ⎕CT←1E¯14
      ∧/mcounts 1000000×100⍴3 1 4 1 5 9 2 6
1
      ∧/mcounts 0.5×100⍴3 1 4 1 5 9 2 6
1
      ∧/mcounts 1+1E¯15×100⍴3 1 4 1 5
1
      ∧/mcounts 0 0 0
1
      ∧/mcounts 7 3⍴'abacabd'
1
      ∧/mcounts 6 8⍴1 0 0 1 1 0 1
1
      ∧/mcounts 8⍴'ab' 'c' (1 2) 'ab'
1
      ⎕IO←0
      ∧/(1+1E¯15×100⍴3 1 4 1 5) all ⍳100
1
      ∧/mcounts 1 0 1 1 0
1
      ⎕IO←1
      ⍝ Keys of many groups and keys around the sizes of the tables
      ∧/(¯128+256|7×⍳60) all 60⍴⍳9
1
      ∧/(¯32768+65536|9973×⍳60) all 60⍴⍳9
1
      ⍝ Around the sizes of the tables: every 1- and 2-byte key value, and
      ⍝ the hash tables of 256 and 512 slots
      lim←{(⍺{≢⍵}eq{(≢⍵)}⍵),(⍺{⍺,≢⍵}eq{⍺,(≢⍵)}⍵),(⍺{≢∪⍵}eq{(≢∪⍵)}⍵),(⍺{+/⍵}eq{(+/⍵)}⍵),(⍺{⊂⍵}eq{(⊂⍵)}⍵)}
      ∧/(¯129+⍳256) lim 256⍴⍳3
1
      ∧/(⍉2 256⍴¯129+⍳256) lim 256⍴⍳3
1
      ∧/(300⍴¯32768 32767 0 300 ¯1) lim ⍳300
1
      ∧/(100000×128⍴⍳20) lim ⍳128
1
      ∧/(100000×129⍴⍳20) lim ⍳129
1
      ∧/mcounts ¯128+256|7×⍳60
1
      ∧/mcounts ¯32768+65536|9973×⍳60
1
      ⎕IO←0
      ∧/mcounts ¯32768+65536|9973×⍳60
1
      ⎕IO←1
