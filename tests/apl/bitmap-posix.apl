#! -q
      ⍝ A Bitmap's image lives in the system's own memory: none can be made here, from arrays or a file
      'bm'⎕WC'Bitmap'('Bits'(2 3⍴0 1 0 1 1 0))('CMap'(2 3⍴255 0 0 0 0 255))
LIMIT ERROR: The object could not be created
|      'bm'⎕WC'Bitmap'('Bits'(2 3⍴0 1 0 1 1 0))('CMap'(2 3⍴255 0 0 0 0 255))
|          ∧
      'bm'⎕WC'Bitmap'('File' 'logo')
LIMIT ERROR: The object could not be created
|      'bm'⎕WC'Bitmap'('File' 'logo')
|          ∧
      ⍝ a File pair is a library and a resource name or number
      'bm'⎕WC'Bitmap'('File'('' 'TB_NORMAL'))
LIMIT ERROR: The object could not be created
|      'bm'⎕WC'Bitmap'('File'('' 'TB_NORMAL'))
|          ∧
      'bm'⎕WC'Bitmap'('File'('lib' 1.5))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'bm'⎕WC'Bitmap'('File'('lib' 1.5))
|          ∧
      'bm'⎕WC'Bitmap'('File'('lib' 'a' 'b'))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'bm'⎕WC'Bitmap'('File'('lib' 'a' 'b'))
|          ∧
      'bm'⎕WC'Bitmap'
LIMIT ERROR: The object could not be created
|      'bm'⎕WC'Bitmap'
|          ∧
      ⎕NC'bm'
0
      ⍝ Arrays are checked before anything is made
      'bm'⎕WC'Bitmap'('Bits'(2 2 2⍴0))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'bm'⎕WC'Bitmap'('Bits'(2 2 2⍴0))
|          ∧
      'bm'⎕WC'Bitmap'('CMap'(2 2⍴0))
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'bm'⎕WC'Bitmap'('CMap'(2 2⍴0))
|          ∧
      'bm'⎕WC'Bitmap'('CBits'(2 2⍴'ab'))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'bm'⎕WC'Bitmap'('CBits'(2 2⍴'ab'))
|          ∧
      'bm'⎕WC'Bitmap'('CBits'(2 2⍴⊂1 2))
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'bm'⎕WC'Bitmap'('CBits'(2 2⍴⊂1 2))
|          ∧
      ⍝ A Bitmap from the bytes of an image file is not built here
      2032⌶¯1 0 1 2
NONCE ERROR
|      2032⌶¯1 0 1 2
|          ∧
