#! -q
      ⍝ Without windows nothing is drawn themed: the header style of themed header cells cannot be set
      2033⌶2
NONCE ERROR
|      2033⌶2
|          ∧
      'still here'
still here
