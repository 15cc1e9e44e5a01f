#! -q
      ⍝ Property sheets, their pages and the Locator need windows: none are made, nothing is left
      'S'⎕WC'PropertySheet'
LIMIT ERROR: The object could not be created
|      'S'⎕WC'PropertySheet'
|         ∧
      ⍝ a page is a sheet's: under the Root it is refused
      'P'⎕WC'PropertyPage'
A Root cannot own a PropertyPage
DOMAIN ERROR
|      'P'⎕WC'PropertyPage'
|         ∧
      'L'⎕WC'Locator' ('Posn' 100 100) ('Size' 14 6) ('LStyle' 2)
LIMIT ERROR: The object could not be created
|      'L'⎕WC'Locator'('Posn' 100 100)('Size' 14 6)('LStyle' 2)
|         ∧
      ⎕NEW'Locator'
LIMIT ERROR: The object could not be created
|      ⎕NEW'Locator'
|      ∧
      ⎕NC 3 1⍴'SPL'
0 0 0
      ⎕WN'#'

      ⍝ bad values are still refused first, with the error they get where there are windows
      'L'⎕WC'Locator' ('Posn' 1 2 3)
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'L'⎕WC'Locator'('Posn' 1 2 3)
|         ∧
