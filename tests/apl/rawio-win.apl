#! -q
#in a fresh directory
      ⍝ With ⎕RTL, a read that gets nothing ends with what it has after that many seconds: here from a
      ⍝ named pipe that sends back what is written into it, which ECHOPIPE names.
      f←(⊃⎕SH'echo %ECHOPIPE%')⎕NTIE 0 2
      ⎕RTL←2 ⋄ s←⎕AI[3] ⋄ r←10 f ⎕ARBIN '' ⋄ (⍴r),(1500<⎕AI[3]-s),3000>⎕AI[3]-s
0 1 1
      f ⎕ARBOUT 1 2 10 3
      ⎕RTL←0 ⋄ ⍬ f ⎕ARBIN ''
1 2 10
      ⎕NUNTIE ⎕NNUMS
