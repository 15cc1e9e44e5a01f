#! -q
      ⍝ There is no COM here: an OLEClient is never made, and nothing is left behind
      'd'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')
LIMIT ERROR: The object could not be created
|      'd'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')
|         ∧
      ⎕NC'd'
0
      d←⎕NEW'OLEClient'(⊂'ClassName' 'Scripting.Dictionary')
LIMIT ERROR: The object could not be created
|      d←⎕NEW'OLEClient'(⊂'ClassName' 'Scripting.Dictionary')
|        ∧
      ⎕WN'#'

      ⍝ its values are checked first, as where it can be made
      'd'⎕WC'OLEClient'('InstanceMode' 'Sometimes')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'd'⎕WC'OLEClient'('InstanceMode' 'Sometimes')
|         ∧
      'd'⎕WC'OLEClient'('ClassName' (2 2⍴'abcd'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'd'⎕WC'OLEClient'('ClassName'(2 2⍴'abcd'))
|         ∧
