#! -q
      ⍝ A Picture is an object alone, or the object and its style 0 to 3
      'F'⎕WC'Form'('Picture'('bm' 4))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'('bm' 4))
|         ∧
      'F'⎕WC'Form'('Picture'('bm' ¯1))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'('bm' ¯1))
|         ∧
      'F'⎕WC'Form'('Picture'('bm' 1.5))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'('bm' 1.5))
|         ∧
      'F'⎕WC'Form'('Picture'('bm' 'x'))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'('bm' 'x'))
|         ∧
      'F'⎕WC'Form'('Picture'('bm' 1 2))
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'('bm' 1 2))
|         ∧
      'F'⎕WC'Form'('Picture'(⊂'bm'))
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'(⊂'bm'))
|         ∧
      'F'⎕WC'Form'('Picture'(2 2⍴'bmbm'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'(2 2⍴'bmbm'))
|         ∧
      'F'⎕WC'Form'('Picture'(2 1⍴'bm' 1))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'(2 1⍴'bm' 1))
|         ∧
      ⍝ the object part is a name, a reference or empty; nothing else
      'F'⎕WC'Form'('Picture' 5)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture' 5)
|         ∧
      'F'⎕WC'Form'('Picture'(5 1))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'(5 1))
|         ∧
      'F'⎕WC'Form'('Picture'((2 2⍴'bmbm')1))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Picture'((2 2⍴'bmbm')1))
|         ∧
      'F'⎕WC'Form'('Bitmap'(('ab' 'cd')1))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F'⎕WC'Form'('Bitmap'(('ab' 'cd')1))
|         ∧
      ⎕NC'F'
0
