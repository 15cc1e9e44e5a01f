#! -q
      ⍝ 2022⌶ refreshes the session window's caption, which a process without one leaves alone
      2022⌶⍬
1
      0(2022⌶)0
1
