#! -q
      ⍝ An Edit's Text is read back in the form it was given
      'F'⎕WC'Form'
      'F.M'⎕WC'Edit'('Style' 'Multi')('Text'(3 4⍴'ab  cdefg   '))
      F.M.Text
ab  
cdef
g   
      ⍴F.M.Text
3 4
      'F.N'⎕WC'Edit'('Style' 'Multi')('Text'('ab' 'cde' 'f'))
      F.N.Text
 ab  cde  f 
      'F.S'⎕WC'Edit'('Text' 'x')
      ⍴⍴F.S.Text
0
      ⍝ a Caption of two rows is refused and the old one kept
      'F.B'⎕WC'Button'('Caption' 'OK')
      'F.B'⎕WS'Caption'(2 2⍴'abcd')
RANK ERROR: There was an error processing the property at position 0 of the right argument
|      'F.B'⎕WS'Caption'(2 2⍴'abcd')
|           ∧
      F.B.Caption
OK
      'F.E'⎕WC'Edit'('SelText'((1 2)(1 3)))('Style' 'Multi')
      F.E.Style
Multi
      ⍝ selections come from the controls
      'F.C'⎕WC'Combo'('Style' 'DropEdit')('Text' 'abcdef')('SelText'(2 5))
      F.C.SelText
2 5
      'F.L'⎕WC'List'('Items'('ab' 'cd' 'ef'))('SelItems'(0 1 0))
      F.L.SelItems
0 1 0
      'F.L'⎕WS'SelItems'(1 0)
LENGTH ERROR
|      'F.L'⎕WS'SelItems'(1 0)
|           ∧
      'F.L'⎕WS'SelItems'(1 5 0)
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'F.L'⎕WS'SelItems'(1 5 0)
|           ∧
      F.L.SelItems
0 1 0
