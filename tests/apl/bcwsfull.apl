#! -q
      ⍝ an error in compiled code while the workspace is full: turning the compiled frame into the executor's needs room of its own; without it the error is placed at the caller
      f←⍎'{',(∊{'v',(⍕⍵),'←⍵ ⋄ '}¨⍳200),'v1,⍳⍵}'
      ⍴2(400⌶)'f'
0 4
      ⎕FX (⊂'r←g x;',1↓∊{';v',⍕⍵}¨⍳200),({'v',(⍕⍵),'←x'}¨⍳200),⊂'r←v1,⍳x'
g
      ⍴2(400⌶)'g'
0 4
      ⍝ fill the workspace in halving blocks, then free the spare block
      ⎕FX 'fill;k;i' 'hog←2000⍴⊂⍬ ⋄ k←2*16 ⋄ i←1' ':While k≥1' ':Trap 1' 'hog[i]←⊂k⍴0.5 ⋄ i←i+1' ':Else' 'k←⌊k÷2' ':EndTrap' ':EndWhile'
fill
      ⎕FX 'prep s' '⎕EX''hog'' ⋄ spare←s⍴0.5 ⋄ fill ⋄ ⎕EX''spare'''
prep
      ⎕FX 'r←tryf s' 'prep s' ':Trap 1' 'r←f 100000' ':Else' '⎕EX''hog''' 'r←⎕EN,''{t''⍳⊃(⊃⎕DM[2])~'' ''' ':EndTrap'
tryf
      ⎕FX 'r←tryg s' 'prep s' 'r←g 100000'
tryg
      (2000⌶13)(2000⌶)16

      ⍝ a dfn: the error is placed in it where there is room, at its caller where there is not
      r←tryf¨150+20×⍳40
      ∪⊃¨r
1
      at←⊃∘⌽¨r
      ∪at
2 1
      (1 2∊at),∧/2≥/at
1 1 1
      ⍝ a function: suspended where there is room, else the error is at its caller
      tryg 150
WS FULL
tryg[2] r←g 100000
|          ∧
      ⎕EX'hog'
      )SI
tryg[2]*
      )RESET
      tryg 3000
WS FULL
g[201] r←v1,⍳x
|            ∧
      ⎕EX'hog'
      )SI
g[201]*
tryg[2]
      )RESET
      0(2000⌶)16

      f 2
2 1 2
      g 2
2 1 2
