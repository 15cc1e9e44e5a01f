#! -q FORCE_AVU3=133
#in a fresh directory
      ⎕AVU[3 4]
10 13
      a←⎕NS '' ⋄ b←⎕NS '' ⋄ b.c←⎕NS ''
      a.⎕AVU←(10↑⎕AVU),133,11↓⎕AVU
      b.c.⎕AVU←⌽⎕AVU
      )SAVE forced
forced.vws saved TIME
      ⎕AVU[3 4]
10 13
      )LOAD forced
DIR/forced.vws saved TIME
      ⎕AVU[3 4 5]
10 133 32
      b.⎕AVU[3 4]
10 133
      b.c.⎕AVU[253 254]
13 10
      b.c.⎕AVU[4]
133
      a.⎕AVU[4 11]
13 133
      ⍝ an instance whose method set its own ⎕AVU without the code point gets it as well
      ⎕FIX ':Class ac' '∇set;c' ':Access Public' 'c←⎕AVU ⋄ c[4]←13 ⋄ ⎕AVU←⌽c' '∇' '∇r←get' ':Access Public' 'r←⎕AVU[4 253 254]' '∇' ':EndClass'
      i←⎕NEW ac
      i.set
      i.get
167 13 10
      )SAVE forcedc
forcedc.vws saved TIME
      )LOAD forcedc
DIR/forcedc.vws saved TIME
      i.get
133 13 10
      ac.⎕AVU[4]
133
