#! -q
      )foo
Incorrect command
      )
Incorrect command
      )C
Incorrect command
      )CSX
Incorrect command
      )clear
NONCE ERROR
      1
1
      )off
