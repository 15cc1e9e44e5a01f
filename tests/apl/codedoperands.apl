#! -q
      ⍝ The operand of a primitive operator coded in APL runs where the
      ⍝ primitive was called: it sees the caller's names, not the definition's
      A←100 ⋄ ({⍵+A}@1)1 2 3
101 2 3
      ({A}@1)1 2 3
100 2 3
      10({⍺+A+⍵}@1)1 2 3
111 2 3
      ww←5 ⋄ ({⍵+ww}@1 2)1 2 3
6 7 3
      ⍝ Execute and defined functions anywhere in the operand
      (⍎@1)'A' 'B'
100 B
      ({⍎'⍵+A'}@1)1 2 3
101 2 3
      ((⍎¨)@1 2)'A' 'A'
100 100
      ⍝ A dfn's own locals, and a dfn calling the primitive
      {A←⍵ ⋄ ({⍵+A}@1)1 2 3}7
8 2 3
      f←{A←⍵ ⋄ ({⍵+A}@1)⍺}
      1 2 3 f 7
8 2 3
      ({⍵+{A}0}@2)1 2 3
1 102 3
      ⍝ Primitive operands read no names
      (-@1)1 2 3
¯1 2 3
      10(+@2)1 2 3
1 12 3
      ⍝ An error in the operand is the operand's; the names come back
      ({⍵÷0}@1)1 2 3
DOMAIN ERROR: Divide by zero
|      ({⍵÷0}@1)1 2 3
|         ∧
      A
100
      {A←⍵ ⋄ ({⍵÷0}@1)1 2 3}7
DOMAIN ERROR: Divide by zero
|      {A←⍵ ⋄ ({⍵÷0}@1)1 2 3}7
|                ∧
      A
100
      ({⍵+A}@1)1 2 3
101 2 3
      ⍝ An operand that stops inside an operand of the same primitive resumes, and each level's names come back
      d←0
      ⎕FX 'r←stops x' 't←x+1' 'r←t÷d' 'r←r+100'
stops
      ⎕FX 'r←inner y' 'r←⊂⊢(stops@1)⊃y'
inner
      ⎕FX 'r←atat x' 'r←⊢inner@1⊢(x 6)5'
atat
      atat 3
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      )SI
stops[2]*
inner[0]
atat[0]
      d←2 ⋄ →⎕LC
 102 6  5
      )SI
      ⍝ The definition's names are also local names of the functions between
      ⎕FX 'r←inner y;A' 'A←1000' 'r←⊂A,⊢(stops@1)⊃y'
inner
      ⎕FX 'r←atat x;A' 'A←2000' 'r←A,⊢inner@1⊢(x 6)5'
atat
      d←0
      atat 3
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      d←2 ⋄ →⎕LC
2000  1000 102 6  5
      A
100
      d←0
      atat 3
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      )RESET
      A
100
