#! -q
      ⍝ A command's output lines come back as a vector of texts.
      x←⎕SH 'echo hi'
      x
 hi 
      ⍴x
1
      ≡x
2
      ⎕CMD 'echo hi'
hi
      ⍝ Used without its result, the output goes to the session.
      ⎕SH 'echo hi'
hi
      ⍴⎕SH ''
0
      ⍝ The command line has at most 1023 characters.
      ⍴⊃⎕SH 'echo ',1018⍴'a'
1018
      ⎕SH 'echo ',1019⍴'a'
DOMAIN ERROR: Command interpreter failed to start
|      ⎕SH'echo ',1019⍴'a'
|      ∧
      ⎕DMX.(EN Message)
11  Command interpreter failed to start 
      ⍝ The command must be text of rank 1 at most.
      ⎕SH 1 2
DOMAIN ERROR
|      ⎕SH 1 2
|      ∧
      ⎕SH 2 3⍴'abc'
RANK ERROR
|      ⎕SH 2 3⍴'abc'
|      ∧
      ⍝ (mode, command line) starts a program without waiting; an unknown mode starts nothing.
      ⎕SH 'SIDEWAYS' 'echo x'
      ⎕SH 'HIDDEN' 'echo x' 'y'
LENGTH ERROR
|      ⎕SH'HIDDEN' 'echo x' 'y'
|      ∧
      ⎕SH (32⍴'N') 'echo x'
LENGTH ERROR
|      ⎕SH(32⍴'N')'echo x'
|      ∧
      ⎕SH (2 6⍴'HIDDEN') 'x'
RANK ERROR
|      ⎕SH(2 6⍴'HIDDEN')'x'
|      ∧
      ⍝ A processor that cannot be found: FILE ERROR from the system's refusal.
      'no such processor' ⎕SH 'x'
FILE ERROR 2 No such file or directory
|      'no such processor'⎕SH'x'
|                         ∧
      ⍝ A command or processor name holding a NUL is refused, never cut short at the NUL.
      ⎕SH 'echo a',(⎕UCS 0),'b'
DOMAIN ERROR
|      ⎕SH'echo a',(⎕UCS 0),'b'
|      ∧
      x←⎕CMD 'echo a',(⎕UCS 0),'b'
DOMAIN ERROR
|      x←⎕CMD'echo a',(⎕UCS 0),'b'
|        ∧
      ⎕SH 'HIDDEN' ('true',(⎕UCS 0),'x')
DOMAIN ERROR
|      ⎕SH'HIDDEN'('true',(⎕UCS 0),'x')
|      ∧
      ('true',(⎕UCS 0),'x') ⎕SH 'a'
DOMAIN ERROR
|      ('true',(⎕UCS 0),'x')⎕SH'a'
|                           ∧
