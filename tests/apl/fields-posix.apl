#! -q
      ⍝ Typed fields need a window to sit in: their values are checked, then they cannot be made
      'E'⎕WC'Edit'('FieldType' 'Numeric')('Decimals' 2)('Value' 3)
A Root cannot own a Edit
DOMAIN ERROR
|      'E'⎕WC'Edit'('FieldType' 'Numeric')('Decimals' 2)('Value' 3)
|         ∧
      ⎕NC'E'
0
      'L'⎕WC'Label'('FieldType' 'Date')('FormatString' 'I5')
A Root cannot own a Label
DOMAIN ERROR
|      'L'⎕WC'Label'('FieldType' 'Date')('FormatString' 'I5')
|         ∧
      'E'⎕WC'Edit'('FieldType' 'Numbers')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'E'⎕WC'Edit'('FieldType' 'Numbers')
|         ∧
      'E'⎕WC'Edit'('Decimals' ¯2)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'E'⎕WC'Edit'('Decimals' ¯2)
|         ∧
      'E'⎕WC'Edit'('FormatString' (2 2⍴'I5I5'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'E'⎕WC'Edit'('FormatString'(2 2⍴'I5I5'))
|         ∧
      'E'⎕WC'Edit'('FormatString' 5)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'E'⎕WC'Edit'('FormatString' 5)
|         ∧
