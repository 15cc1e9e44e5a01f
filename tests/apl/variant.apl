#! -q
      ⍝ The variant operator takes only system functions that have options.
      (+⍠('IC' 1))3
DOMAIN ERROR: Invalid use of variant
|      (+⍠('IC' 1))3
|      ∧
      ⎕EN
11
      ({⍵}⍠('IC' 1))3
DOMAIN ERROR: Invalid use of variant
|      ({⍵}⍠('IC' 1))3
|      ∧
      (+⍠1)3
DOMAIN ERROR: Invalid use of variant
|      (+⍠1)3
|      ∧
      f←+⍠('IC' 1)
      f 3
DOMAIN ERROR: Invalid use of variant
|      f 3
|      ∧
