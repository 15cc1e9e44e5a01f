#! -q
      ⍝ The rewrite switch of scan and n-wise reduction: the previous setting back.
      9191⌶⍬
0
      9191⌶1
0
      9191⌶''
1
      9191⌶0
1
      9191⌶0
0
      9191⌶2
DOMAIN ERROR
|      9191⌶2
|          ∧
      9191⌶1 0
DOMAIN ERROR
|      9191⌶1 0
|          ∧
      9191⌶,1
DOMAIN ERROR
|      9191⌶,1
|          ∧
      9191⌶1 1⍴1
RANK ERROR
|      9191⌶1 1⍴1
|          ∧
      1(9191⌶)0
SYNTAX ERROR: The function does not take a left argument
|      1(9191⌶)0
|       ∧
      9191⌶⍬
0
