#! -q
      ⍝ A Menu is the system's own: none can be made where there are no windows, and nothing is left behind
      'M'⎕WC'Menu' '&File'
LIMIT ERROR: The object could not be created
|      'M'⎕WC'Menu' '&File'
|         ∧
      ⎕NC'M'
0
      ⎕NEW⊂'Menu'
LIMIT ERROR: The object could not be created
|      ⎕NEW⊂'Menu'
|      ∧
      ⍝ A MenuBar and the entries of a menu belong to a Form or a Menu, which cannot be made here either
      'B'⎕WC'MenuBar'
A Root cannot own a MenuBar
DOMAIN ERROR
|      'B'⎕WC'MenuBar'
|         ∧
      {0::⎕EN ⋄ 0⊣⍵⎕WC⊂⍵}¨'MenuItem' 'Separator'
A Root cannot own a MenuItem
A Root cannot own a Separator
11 11
      ⍝ A Menu's image lists and an entry's image are checked before that: one list or up to three, an index a number
      'M'⎕WC'Menu' '&File' ('ImageListObj' 42)
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'M'⎕WC'Menu' '&File'('ImageListObj' 42)
|         ∧
      'M'⎕WC'Menu' '&File' ('ImageListObj' ('L1' 'L2' 'L3' 'L4'))
LENGTH ERROR: There was an error processing the property at position 2 of the right argument
|      'M'⎕WC'Menu' '&File'('ImageListObj'('L1' 'L2' 'L3' 'L4'))
|         ∧
      'M'⎕WC'Menu' '&File' ('ImageIndex' 'x')
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'M'⎕WC'Menu' '&File'('ImageIndex' 'x')
|         ∧
      'M'⎕WC'Menu' '&File' ('ImageListObj' ('L1' 'L2'))
LIMIT ERROR: The object could not be created
|      'M'⎕WC'Menu' '&File'('ImageListObj'('L1' 'L2'))
|         ∧
      ⎕WN'#'

