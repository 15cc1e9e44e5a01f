#! -q
      ⍝ )SH, )CMD, ⎕SH and ⎕CMD run the command line through cmd.exe as it stands, its output on the session or as lines.
      )SH echo one& echo two
one
two
      )CMD echo "a b" ^& c
"a b" & c
      ⍝ The lines come without their carriage returns.
      ≢¨⎕CMD 'echo one& echo two'
3 3
      ⍝ Output that ends without a line feed gives its last line.
      ⎕SH 'set /a 6*7'
42
      )SH exit 3
      )SH exit 127
Command interpreter failed to execute command
