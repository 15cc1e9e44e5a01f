#! -q
      ⍝ Where there are no printers a Printer cannot be made, but its values are checked first
      'p'⎕WC'Printer'
LIMIT ERROR: The object could not be created
|      'p'⎕WC'Printer'
|         ∧
      'p'⎕WC'Printer'('PName' 'nocomma')
LIMIT ERROR: The object could not be created
|      'p'⎕WC'Printer'('PName' 'nocomma')
|         ∧
      ⍝ a word not in its property's list is named
      'p'⎕WC'Printer'('Orientation' 'Sideways')
DOMAIN ERROR: Invalid orientation type: Sideways
|      'p'⎕WC'Printer'('Orientation' 'Sideways')
|         ∧
      'p'⎕WC'Printer'('Resolution' 'ultra')
DOMAIN ERROR: Invalid printer resolution: ultra
|      'p'⎕WC'Printer'('Resolution' 'ultra')
|         ∧
      'p'⎕WC'Printer'('Duplex' 'Both')
DOMAIN ERROR: Invalid duplex mode: Both
|      'p'⎕WC'Printer'('Duplex' 'Both')
|         ∧
      'p'⎕WC'Printer'('PrintRange' 'Pages' 70000)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'p'⎕WC'Printer'('PrintRange' 'Pages' 70000)
|         ∧
      'p'⎕WC'Printer'('Copies' 0)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'p'⎕WC'Printer'('Copies' 0)
|         ∧
      ⎕NC'p'
0
      ⍝ PrintList without printers: one empty vector
      (,⊂'')≡'.'⎕WG'PrintList'
1
