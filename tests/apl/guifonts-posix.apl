#! -q
      ⍝ Where there are no windows a Font cannot be made, but its values are checked first
      'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20)
LIMIT ERROR: The object could not be created
|      'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20)
|           ∧
      'fnt'⎕WC'Font'('PName' 'Arial')('Weight' 'bold')
LENGTH ERROR: There was an error processing the property at position 2 of the right argument
|      'fnt'⎕WC'Font'('PName' 'Arial')('Weight' 'bold')
|           ∧
      'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20 30)
LENGTH ERROR: There was an error processing the property at position 2 of the right argument
|      'fnt'⎕WC'Font'('PName' 'Arial')('Size' 20 30)
|           ∧
      'fnt'⎕WC'Font'('PName' (2 2⍴'ab'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'fnt'⎕WC'Font'('PName'(2 2⍴'ab'))
|           ∧
      ⎕NC'fnt'
0
      ⍝ FontObj: a FontDescription of at most 8 items, each after the name a single number
      '#'⎕WS'FontObj' ('Arial' 12 0 1)
      '#'⎕WG'FontObj'
 Arial  12 0 1
      '#'⎕WS'FontObj' 'Arial' 12 0 0 0 400 0 1 5
LENGTH ERROR: There was an error processing the property at position 0 of the right argument
|      '#'⎕WS'FontObj' 'Arial' 12 0 0 0 400 0 1 5
|         ∧
      '#'⎕WS'FontObj' ('Arial' (12 13))
LENGTH ERROR: There was an error processing the property at position 0 of the right argument
|      '#'⎕WS'FontObj'('Arial'(12 13))
|         ∧
      '#'⎕WS'FontObj' ('Arial' 'x')
DOMAIN ERROR: Font specifier must be a character scalar or vector or an object reference
|      '#'⎕WS'FontObj'('Arial' 'x')
|         ∧
      '#'⎕WS'FontObj' (12 13)
DOMAIN ERROR: Font specifier must be a character scalar or vector or an object reference
|      '#'⎕WS'FontObj'(12 13)
|         ∧
      '#'⎕WS'FontObj' 12
DOMAIN ERROR: Font specifier must be a character scalar or vector or an object reference
|      '#'⎕WS'FontObj' 12
|         ∧
      ⍝ a refused value leaves the font in force
      '#'⎕WG'FontObj'
 Arial  12 0 1
      ⍝ a reference to an object that is not a Font
      'n'⎕WC'NameSpace'
      '#'⎕WS'FontObj' n
DOMAIN ERROR: Font specifier must be a character scalar or vector or an object reference
|      '#'⎕WS'FontObj'n
|         ∧
      ⎕DMX.EN
11
      ⎕DMX.Message
Font specifier must be a character scalar or vector or an object reference
      '#'⎕WG'FontObj'
 Arial  12 0 1
      ⍝ a face name alone, and only an empty name (no font of its own)
      '#'⎕WS'FontObj' 'Courier New'
      '#'⎕WG'FontObj'
Courier New
      '#'⎕WS'FontObj' (⊂'')
      (⊂'')≡'#'⎕WG'FontObj'
1
      ⍝ A text is measured in a window's font, which there is none of here
      '#'⎕WG⊂'TextSize' 'abc'
NONCE ERROR
|      '#'⎕WG⊂'TextSize' 'abc'
|         ∧
      ⍝ Nor a font dialog, nor a list of the fonts there are
      2⎕NQ'#' 'ChooseFont'
NONCE ERROR
|      2 ⎕NQ'#' 'ChooseFont'
|        ∧
      '#'⎕WG'FontList'
NONCE ERROR
|      '#'⎕WG'FontList'
|         ∧
