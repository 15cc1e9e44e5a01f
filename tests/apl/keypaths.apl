#! -q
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
      ∧/'mississippi' all 11⍴⍳4
1
      ∧/(1 0 1 1 0 0 1) all ⍳7
1
      ∧/(7 3⍴'abacabd') all ⍳7
1
      ∧/(8⍴'ab' 'c' (1 2) 'ab') all ⍳8
1
      ∧/(6⍴1J1 2 1J1) all ⍳6
1
      ∧/(6 2⍴0.5 1 1.5) all ⍳6
1
      ⍝ Floats that chain under the tolerance, whichever comes first
      ∧/(1+1E¯14×0.6 1.2 0 5 0.7) all ⍳5
1
      ⍝ Cells of several axes
      'aba'{+⌿⍵}eq{(+⌿⍵)}3 2 2⍴⍳12
1
      'abab'{+⌿⍵}eq{(+⌿⍵)}4 3 8⍴1 0 1 1
1
      'abab'{≠⌿⍵}eq{(≠⌿⍵)}4 3 8⍴1 0 1 1
1
      ⍝ The same without tolerance
      ⎕CT←0
      ∧/(6 2⍴0.5 1 1.5) all ⍳6
1
      ∧/(6⍴1J1 2 1J1) all ⍳6
1
      ∧/(8⍴'ab' 'c' (1 2) 'ab') all ⍳8
1
      ⎕CT←1E¯14
      ⍝ Monadic key
      ∧/mcounts 'mississippi'
1
      ∧/mcounts 1 0 1 1 0
1
      ⎕IO←0
      ∧/'mississippi' all 11⍴⍳4
1
      ⎕IO←1
