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
      ⍝ the editors belong to the session window, which the console has not
      )ED f
)ED needs a session
      )ed ns.f g
)ED needs a session
      )off
