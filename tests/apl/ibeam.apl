#! -q
      ⍝ The selection must be one integer naming a service
      8.5⌶0
DOMAIN ERROR: Invalid I-Beam function selection
|      8.5⌶0
|         ∧
      (8 8)⌶0
LENGTH ERROR: Invalid I-Beam function selection
|      (8 8)⌶0
|           ∧
      (+)⌶0
SYNTAX ERROR: Invalid I-Beam function selection
|      (+)⌶0
|        ∧
      2⌶0
DOMAIN ERROR: Invalid I-Beam function selection
|      2⌶0
|       ∧
      9000⌶0
DOMAIN ERROR
|      9000⌶0
|          ∧
      101⌶0
DOMAIN ERROR: I-Beam function 101 has been withdrawn
|      101⌶0
|         ∧
      1(1234⌶)1.5
SYNTAX ERROR: The function does not take a left argument
|      1(1234⌶)1.5
|       ∧
      ⍝ 7639 hands over an argument only inside an APL-coded definition
      7639⌶⍬
DOMAIN ERROR: Invalid I-Beam function selection
|      7639⌶⍬
|          ∧
      {7639⌶⍬}0
DOMAIN ERROR: Invalid I-Beam function selection
|      {7639⌶⍬}0
|           ∧
      5977⌶0
1
      ⍳⍬
1
      8835⌶,1
LENGTH ERROR
|      8835⌶,1
|          ∧
