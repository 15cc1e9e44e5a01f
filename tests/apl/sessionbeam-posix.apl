#! -q
      ⍝ 2022⌶ refreshes the session window's caption: there is no session window here
      2022⌶⍬
NONCE ERROR
|      2022⌶⍬
|          ∧
      0(2022⌶)0
NONCE ERROR
|      0(2022⌶)0
|       ∧
