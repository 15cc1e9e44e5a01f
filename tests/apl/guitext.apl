#! -q
      ⍝ Text properties are checked before anything is made: a Caption is one line
      'F'⎕WC'Form'('Caption'(2 2⍴'abcd'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Caption'(2 2⍴'abcd'))
|         ∧
      'F'⎕WC'Form'('Caption'('ab' 'cd'))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Caption'('ab' 'cd'))
|         ∧
      ⍝ SelItems marks each of the Items given with it, with 0 or 1
      'L'⎕WC'List'('Items'('ab' 'cd' 'ef'))('SelItems'(1 0))
LENGTH ERROR
|      'L'⎕WC'List'('Items'('ab' 'cd' 'ef'))('SelItems'(1 0))
|         ∧
      'L'⎕WC'List'('SelItems'(1 5 0))('Items'('ab' 'cd' 'ef'))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'L'⎕WC'List'('SelItems'(1 5 0))('Items'('ab' 'cd' 'ef'))
|         ∧
      ⍝ a single-line field takes one line of Text, whichever comes first,
      ⍝ and two pairs of SelText only when Multi, given before it or after
      'E'⎕WC'Edit'('SelText'((1 2)(1 3)))
DOMAIN ERROR
|      'E'⎕WC'Edit'('SelText'((1 2)(1 3)))
|         ∧
      'E'⎕WC'Edit'('Text'(2 2⍴'abcd'))
RANK ERROR
|      'E'⎕WC'Edit'('Text'(2 2⍴'abcd'))
|         ∧
      'E'⎕WC'Edit'('Style' 'Single')('Text'('ab' 'cd'))
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'E'⎕WC'Edit'('Style' 'Single')('Text'('ab' 'cd'))
|         ∧
      'C'⎕WC'Combo'('Text'(2 2⍴'abcd'))('Style' 'Drop')
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'C'⎕WC'Combo'('Text'(2 2⍴'abcd'))('Style' 'Drop')
|         ∧
      ⍝ SelText is a pair of positions
      'E'⎕WC'Edit'('SelText' 'ab')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'E'⎕WC'Edit'('SelText' 'ab')
|         ∧
      'E'⎕WC'Edit'('SelText'(1 2 3))
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'E'⎕WC'Edit'('SelText'(1 2 3))
|         ∧
      ⎕NC 4 1⍴'FLEC'
0 0 0 0
