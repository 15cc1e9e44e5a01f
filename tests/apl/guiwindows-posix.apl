#! -q
      ⍝ Objects that need a window cannot be made where there are none, and leave nothing behind
      'F'⎕WC'Form'
LIMIT ERROR: The object could not be created
|      'F'⎕WC'Form'
|         ∧
      ⎕NC'F'
0
      'F'⎕WC'Form' 'Caption' ('Posn' 10 20)
LIMIT ERROR: The object could not be created
|      'F'⎕WC'Form' 'Caption'('Posn' 10 20)
|         ∧
      ⎕NC'F'
0
      ⎕NEW'Form'
LIMIT ERROR: The object could not be created
|      ⎕NEW'Form'
|      ∧
      ⎕WN'#'

      ⍝ There is no system session to end here: ExitWindows finds no shutdown privilege, gives DOMAIN ERROR and closes nothing
      2⎕NQ'#' 'ExitWindows'
DOMAIN ERROR
|      2 ⎕NQ'#' 'ExitWindows'
|        ∧
      'still here'
still here
      ⍝ Text is measured in a window's font
      2⎕NQ'#' 'GetTextSize' 'abc'
NONCE ERROR
|      2 ⎕NQ'#' 'GetTextSize' 'abc'
|        ∧
      ⍝ Nor the controls' own windows, sheets and resources loaded by the system
      'T'⎕WC'TipField'
LIMIT ERROR: The object could not be created
|      'T'⎕WC'TipField'
|         ∧
      {0::⎕EN ⋄ 0⊣⍵⎕WC⊂⍵}¨'PropertySheet' 'Cursor' 'Icon' 'ImageList' 'Metafile'
10 10 10 10 10
      ⎕WN'#'

      ⍝ A tree's Depth beyond 32 bits is refused before anything is made
      'T'⎕WC'TreeView'('Items' 'a' 'b')('Depth' 0 1E10)
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'T'⎕WC'TreeView'('Items' 'a' 'b')('Depth' 0 10000000000)
|         ∧
      ⍝ A Button's shield and note are checked before its owner is
      'B'⎕WC'Button'('Style' 'CommandLink')('Elevated' 2)
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'B'⎕WC'Button'('Style' 'CommandLink')('Elevated' 2)
|         ∧
      'B'⎕WC'Button'('Elevated' 1)('Note'(2 2 2⍴'a'))
RANK ERROR: There was an error processing the property at position 2 of the right argument
|      'B'⎕WC'Button'('Elevated' 1)('Note'(2 2 2⍴'a'))
|         ∧
      'B'⎕WC'Button'('Elevated' 1)('Note' 'Asks for the administrator')
A Root cannot own a Button
DOMAIN ERROR
|      'B'⎕WC'Button'('Elevated' 1)('Note' 'Asks for the administrator')
|         ∧
      ⎕NC'B'
0
