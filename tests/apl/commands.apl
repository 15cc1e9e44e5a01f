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
clear ws
      1
1
      )cs ⍝ back to the root
#
      )ns "a⍝b"
unacceptable char
      )NS ⍝ "a
#
      )off
