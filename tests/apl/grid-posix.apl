#! -q
#in a fresh directory
      ⍝ A Grid lives in a window of its form: with no windows neither is made, and the workspace stays as it was
      V←2 3⍴⍳6
      'F'⎕WC'Form'
LIMIT ERROR: The object could not be created
|      'F'⎕WC'Form'
|         ∧
      'F.G'⎕WC'Grid'('Values'V)
VALUE ERROR
|      'F.G'⎕WC'Grid'('Values'V)
|           ∧
      ⍝ nothing but a window may own one
      'G'⎕WC'Grid'('Values'V)
A Root cannot own a Grid
DOMAIN ERROR
|      'G'⎕WC'Grid'('Values'V)
|         ∧
      ⎕NEW'Grid'
A Root cannot own a Grid
DOMAIN ERROR
|      ⎕NEW'Grid'
|      ∧
      ⎕NC 2 1⍴'FG'
0 0
      ⎕WN''

      )SAVE gridws
gridws.vws saved TIME
      )CLEAR
clear ws
      )LOAD gridws
DIR/gridws.vws saved TIME
      V
1 2 3
4 5 6
      ⎕NC 2 1⍴'FG'
0 0
