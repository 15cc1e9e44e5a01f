#! -q
      ⍝ an instance is kept while a name outside holds it, whatever member calls
      ⍝ enter and leave it, and goes (its destructor says "gone") once nothing does
      ⎕FIX ':Class T' ':Field Public Me←0' ':Field Public Kid←0' '∇r←Add x' ':Access Public' 'r←x+1' '∇' '∇r←Drop' ':Access Public' '#.i←0 ⋄ r←''dropped''' '∇' '∇Gone' ':Implements Destructor' '⎕←''gone''' '∇' ':EndClass'
      ⍝ held by a global name, called alone, in a diamond, under each, by a property-like read
      i←⎕NEW T ⋄ i.Add 1
2
      i.Add 2
3
      {i.Add ⍵}¨1 2 3
2 3 4
      i.Me
0
      i←0
gone
      ⍝ held only by the expression, a function's local, a dfn's local
      (⎕NEW T).Add 1
2
gone
      ⎕FX 'r←F;j' 'j←⎕NEW T' 'r←j.Add 1'
F
      F
2
gone
      {j←⎕NEW T ⋄ j.Add ⍵}5
6
gone
      ⍝ held only by itself (a field holding it): the cycle goes with the last name
      i←⎕NEW T ⋄ i.Me←i ⋄ i.Add 1
2
      i←0
gone
      ⍝ held by a namespace inside it, whose function runs there and names it
      i←⎕NEW T ⋄ i.Kid←⎕NS'' ⋄ i.Kid.Back←i ⋄ i.Kid.⎕FX 'r←G x' 'r←Back.Add x'
G
      i.Kid.G 2
3
      ⍝ the line has read Back from inside that namespace when the last outside name lets go
      i.Kid.Back.Add 3 ⋄ i←0
4
gone
      ⍝ the method itself drops the last name outside
      i←⎕NEW T ⋄ i.Drop
dropped
gone
      i
0
      ⍝ an array of instances
      a←⎕NEW¨T T ⋄ a.Add 1 2
2 3
      a←0
gone
gone
      ⍝ a method taken as a value runs in its instance wherever it is called
      ⎕FIX ':Class U' ':Field Public V←5' '∇r←Add x' ':Access Public' 'r←x+V' '∇' '∇r←Me' ':Access Public' 'r←⎕THIS' '∇' '∇r←Bad x' ':Access Public' 'r←x÷0' '∇' ':EndClass'
      u←⎕NEW U ⋄ f←u.Add ⋄ f 1
6
      n←⎕NS'' ⋄ n.g←u.Add ⋄ n.(g 2)
7
      n.(#.u≡#.u.Me)
1
      u.V←10 ⋄ (f 1)(n.g 1)(u.Add¨1 2)(+/u.Add 1 2)
11 11  11 12  23
      u.Bad 1
DOMAIN ERROR: Divide by zero
Bad[2] r←x÷0
|          ∧
      ⎕XSI
 #.U.Bad 
      →
      ⎕THIS
#
