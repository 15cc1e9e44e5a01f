#! -q
      ⍝ The DPI percentage: the previous screen percentage comes back
      2034⌶150
100
      2034⌶125
150
      2034⌶100
125
      2034⌶100
100
      ⍝ a percentage below 1 or past 1000, or not a number, changes nothing
      2034⌶0
DOMAIN ERROR: Invalid right argument
|      2034⌶0
|          ∧
      2034⌶¯5
DOMAIN ERROR: Invalid right argument
|      2034⌶¯5
|          ∧
      2034⌶1001
DOMAIN ERROR: Invalid right argument
|      2034⌶1001
|          ∧
      2034⌶'a'
DOMAIN ERROR: Invalid right argument
|      2034⌶'a'
|          ∧
      2034⌶1.5
DOMAIN ERROR: Invalid right argument
|      2034⌶1.5
|          ∧
      2034⌶100
100
      ⍝ ShowStatusOnError: 0 or 1, the previous value; on unless set off
      2036⌶0
1
      2036⌶1
0
      2036⌶1
1
      2036⌶0
1
      2036⌶2
DOMAIN ERROR: Invalid right argument
|      2036⌶2
|          ∧
      2036⌶'x'
DOMAIN ERROR: Invalid right argument
|      2036⌶'x'
|          ∧
      2036⌶0
0
