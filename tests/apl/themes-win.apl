#! -q
      ⍝ The header style of themed header cells: 1 at start, 0 1 and 2 set it, other numbers leave it; each answers the style before
      2033⌶2
1
      2033⌶7
2
      2033⌶0
2
      2033⌶¯1
0
      2033⌶1 2
0
      2033⌶1
1
      ⍝ It is read as a whole number
      2033⌶'a'
DOMAIN ERROR: Invalid right argument
|      2033⌶'a'
|          ∧
      2033⌶1.5
DOMAIN ERROR: Invalid right argument
|      2033⌶1.5
|          ∧
