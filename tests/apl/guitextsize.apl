#! -q
      ⍝ TextSize measures a text named with it: one with an empty dimension measures nothing
      '#'⎕WG⊂'TextSize' ''
 0 0 
      ⊃'#'⎕WG⊂'TextSize' (0 3⍴'a')
0 0
      ⊃'#'⎕WG⊂'TextSize' (3 0⍴'a') 'NOFONT'
0 0
      ⍝ Without a text there is nothing to measure
      '#'⎕WG'TextSize'
0 0
      ⍝ The text is characters of rank 0 to 2
      '#'⎕WG⊂'TextSize' (1 2)
DOMAIN ERROR
|      '#'⎕WG⊂'TextSize'(1 2)
|         ∧
      '#'⎕WG⊂'TextSize' (,⊂'ab')
DOMAIN ERROR
|      '#'⎕WG⊂'TextSize'(,⊂'ab')
|         ∧
      '#'⎕WG⊂'TextSize' (2 2 2⍴'a')
RANK ERROR
|      '#'⎕WG⊂'TextSize'(2 2 2⍴'a')
|         ∧
      ⍝ Nothing is left behind
      ⎕WN'#'

