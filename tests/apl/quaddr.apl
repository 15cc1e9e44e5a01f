#! -q
      ⍝ The representation code of each element type, once narrowed
      ⎕DR¨(1 0 1)(1 2 300)(1 2 70000)(1.5 2)(1J1 2)'ab' '⍋⍒' (1 'a') (⍳0)
11 163 323 645 1289 80 160 326 83
      ⎕DR 1 2 3.0
83
      ⎕DR 5
83
      ⎕DR ⊂1 2
326
      ⍝ As held, not narrowed first
      (181⌶)'abab'{≢⍵}⌸⍳4
323
      ⎕DR'abab'{≢⍵}⌸⍳4
83
      (181⌶)2 2⍴1 1000000
323
      ⍝ The forms with a left argument are not built
      323 ⎕DR 1 2 3 4
NONCE ERROR
|      323 ⎕DR 1 2 3 4
|          ∧
