#! -q
      ⍝ An HTMLRenderer needs the renderer library's windows: none here, and nothing is left behind
      'H'⎕WC'HTMLRenderer'('URL' 'http://localhost/')
LIMIT ERROR: The object could not be created
|      'H'⎕WC'HTMLRenderer'('URL' 'http://localhost/')
|         ∧
      ⎕NC'H'
0
      ⍝ its values are checked before: the library takes a URL one byte per character
      'H'⎕WC'HTMLRenderer'('URL' 'http://x/⍳')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'H'⎕WC'HTMLRenderer'('URL' 'http://x/⍳')
|         ∧
      'H'⎕WC'HTMLRenderer'('InterceptedURLs' (1 3⍴'a' 1 0))
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'H'⎕WC'HTMLRenderer'('InterceptedURLs'(1 3⍴'a' 1 0))
|         ∧
      'H'⎕WC'HTMLRenderer'('AsChild' 2)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'H'⎕WC'HTMLRenderer'('AsChild' 2)
|         ∧
