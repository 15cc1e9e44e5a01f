#! -q
#in a fresh directory
      ⍝ 3321: the ties whose descriptor no longer reaches the file their name names
      ⎕←3321⌶0
0
      'a'⎕FCREATE 1 ⋄ 'b'⎕FCREATE 2 ⋄ 'c'⎕FCREATE 3
      ⎕←3321⌶0
0
      ⎕FUNTIE ⎕FNUMS ⋄ ⎕←3321⌶0
0
      3321⌶5
FILE TIE ERROR: Tie number not in use
|      3321⌶5
|          ∧
      3321⌶¯1
FILE TIE ERROR: Tie number not in use
|      3321⌶¯1
|          ∧
      3321⌶1 2
LENGTH ERROR: Invalid right argument
|      3321⌶1 2
|          ∧
      3321⌶0.5
DOMAIN ERROR: Invalid right argument
|      3321⌶0.5
|          ∧
      1(3321⌶)0
SYNTAX ERROR: The function does not take a left argument
|      1(3321⌶)0
|       ∧
