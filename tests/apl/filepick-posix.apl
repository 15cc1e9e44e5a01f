#! -q
      ⍝ no themed file pick without the Windows shell
      10001⌶'C:\ws\test.vws'
NONCE ERROR
|      10001⌶'C:\ws\test.vws'
|           ∧
      1(10001⌶)''
NONCE ERROR
|      1(10001⌶)''
|       ∧
