#! -q
      ⍝ Where there is no clipboard a Clipboard cannot be made, but its values are checked first
      'c'⎕WC'Clipboard'
LIMIT ERROR: The object could not be created
|      'c'⎕WC'Clipboard'
|         ∧
      'c'⎕WC'Clipboard'('Text' 'abc')
LIMIT ERROR: The object could not be created
|      'c'⎕WC'Clipboard'('Text' 'abc')
|         ∧
      'c'⎕WC'Clipboard'('Text' (2 2 2⍴'a'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'c'⎕WC'Clipboard'('Text'(2 2 2⍴'a'))
|         ∧
      ⍝ rich text is bytes: 1-byte characters only
      'c'⎕WC'Clipboard'('RTFText' 1 2)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'c'⎕WC'Clipboard'('RTFText' 1 2)
|         ∧
      'c'⎕WC'Clipboard'('RTFText' '€')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'c'⎕WC'Clipboard'('RTFText' '€')
|         ∧
      ⍝ a colour map has three columns; Bits are a matrix
      'c'⎕WC'Clipboard'('CMap' (2 2⍴0))
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'c'⎕WC'Clipboard'('CMap'(2 2⍴0))
|         ∧
      'c'⎕WC'Clipboard'('Bits' (1 2 3))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'c'⎕WC'Clipboard'('Bits'(1 2 3))
|         ∧
      ⎕NC'c'
0
