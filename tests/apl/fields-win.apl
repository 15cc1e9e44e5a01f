#! -q
      ⍝ A typed Edit shows its Value by its FieldType and Decimals and reads it back
      'F'⎕WC'Form'('Size' 200 300)
      'F.N'⎕WC'Edit'('FieldType' 'Numeric')('Decimals' 2)('Value' 3)
      F.N.Text
3.00
      F.N.(Value FieldType Decimals)
3  Numeric  2
      'F.N'⎕WS'Decimals' ¯1
      F.N.Text
3
      'F.N'⎕WS'Value' 2.25
      F.N.(Text Value)
 2.25  2.25
      ⍝ Decimals 0 shows no fraction and takes no decimal separator
      'F.N'⎕WS'Decimals' 0
      'F.N'⎕WS'Value' 2
      F.N.Text
2
      'F.N'⎕WS'Text' '2.5'
      F.N.Value
2
      'F.N'⎕WS'Text' '7'
      F.N.Value
7
      ⍝ one number, nothing else: characters are refused before the count
      'F.N'⎕WS'Value'(1 2)
LENGTH ERROR
|      'F.N'⎕WS'Value'(1 2)
|           ∧
      'F.N'⎕WS'Value' ⍬
LENGTH ERROR
|      'F.N'⎕WS'Value'⍬
|           ∧
      'F.N'⎕WS'Value' '12'
DOMAIN ERROR
|      'F.N'⎕WS'Value' '12'
|           ∧
      'F.N'⎕WS'Value'(⊂1 2)
DOMAIN ERROR
|      'F.N'⎕WS'Value'(⊂1 2)
|           ∧
      F.N.(Text Value)
7 7
      'F.X'⎕WC'Edit'('FieldType' 'Numeric')('Value'(1 2))
LENGTH ERROR
|      'F.X'⎕WC'Edit'('FieldType' 'Numeric')('Value'(1 2))
|           ∧
      ⎕NC'F.X'
0
      ⍝ a field's type is the one it was made with
      'F.N'⎕WS'FieldType' 'Date'
NONCE ERROR
|      'F.N'⎕WS'FieldType' 'Date'
|           ∧
      'F.Y'⎕WC'Edit'('FieldType' 'Numbers')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F.Y'⎕WC'Edit'('FieldType' 'Numbers')
|           ∧
      'F.Y'⎕WC'Edit'('Decimals' 35)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F.Y'⎕WC'Edit'('Decimals' 35)
|           ∧
      ⍝ grouped by the locale; Decimals above 0 are always shown
      'F.L'⎕WC'Edit'('FieldType' 'LongNumeric')('Decimals' 1)('Value' 1234567.5)
      F.L.Text
1,234,567.5
      'F.L'⎕WS'Value' ¯1234
      F.L.(Text Value)
 -1,234.0  ¯1234
      'F.L'⎕WS'Decimals' ¯1
      F.L.Text
-1,234
      ⍝ a complex value shows both parts and stands while it is shown
      'F.Z'⎕WC'Edit'('FieldType' 'Numeric')('Value' 1J2)
      F.Z.(Text Value)
 1J2  1J2
      ⍝ a FormatString shows the value ⎕FMT's way; one that cannot is refused
      'F.F'⎕WC'Edit'('FieldType' 'Numeric')('FormatString' 'F8.3')('Value' ¯2.5)
      F.F.(Text Value FormatString)
 -2.500  ¯2.5  F8.3 
      'F.F'⎕WS'FormatString' 'I5'
      F.F.Text
-3
      'F.F'⎕WS'FormatString' 'A5'
DOMAIN ERROR
|      'F.F'⎕WS'FormatString' 'A5'
|           ∧
      'F.F'⎕WS'FormatString' 'Z'
RANK ERROR: There was an error processing the property at position 0 of the right argument
|      'F.F'⎕WS'FormatString' 'Z'
|           ∧
      F.F.(Text FormatString)
 -3  I5 
      ⍝ without its format the field shows the value of its text by its type
      'F.F'⎕WS'FormatString' ''
      F.F.(Text FormatString)
 -3   
      ⍝ text fields: the text, or the one number it shows when untyped
      'F.U'⎕WC'Edit'('Text' '42')
      F.U.Value
42
      'F.U'⎕WS'Value' '42 43'
      F.U.Value
42 43
      ⍴F.U.Value
5
      'F.U'⎕WS'Value'(2 2⍴'ab')
RANK ERROR
|      'F.U'⎕WS'Value'(2 2⍴'ab')
|           ∧
      'F.C'⎕WC'Edit'('FieldType' 'Char')('Value' '42')
      ⍴F.C.Value
2
      F.U.(FieldType ValidIfEmpty)
   1
