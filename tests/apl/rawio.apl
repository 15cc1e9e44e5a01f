#! -q
#in a fresh directory
      ⍝ Bytes to a tied file by its tie number; ¯1 is the byte 255.
      t←'out' ⎕NCREATE 0
      t ⎕ARBOUT 65 66 67
      t ⎕ARBOUT ¯1 (10 13)
      ⎕NREAD t 83 ¯1 0
65 66 67 ¯1 10 13
      t ⎕ARBOUT 256
DOMAIN ERROR
|      t ⎕ARBOUT 256
|        ∧
      t ⎕ARBOUT ¯129
DOMAIN ERROR
|      t ⎕ARBOUT ¯129
|        ∧
      t ⎕ARBOUT 'A'
DOMAIN ERROR
|      t ⎕ARBOUT'A'
|        ∧
      t ⎕ARBOUT (1 1⍴65)
RANK ERROR
|      t ⎕ARBOUT(1 1⍴65)
|        ∧
      1 ⎕ARBOUT 65
DOMAIN ERROR
|      1 ⎕ARBOUT 65
|        ∧
      99 ⎕ARBOUT 65
DOMAIN ERROR
|      99 ⎕ARBOUT 65
|         ∧
      t t ⎕ARBOUT 65
LENGTH ERROR
|      t t ⎕ARBOUT 65
|          ∧
      ⍝ Reading up to a terminator, which is kept, or a count of bytes.
      t ⎕ARBOUT 108 105 110 101 32 111 110 101 13 10 116 119 111
      i←'out' ⎕NTIE 0
      (13 10) i ⎕ARBIN ''
65 66 67 255 10
      (13 10) i ⎕ARBIN ''
13
      3 i ⎕ARBIN ''
108 105 110
      ⍬ i ⎕ARBIN ''
101 32 111 110 101 13 10
      100 i ⎕ARBIN ''
116 119 111
      0 (i t) ⎕ARBIN 88 89

      ⎕NREAD t 80 2 19
XY
      1 2 3 ⎕ARBIN ''
LENGTH ERROR
|      1 2 3 ⎕ARBIN''
|            ∧
      (2 2⍴10) i ⎕ARBIN ''
RANK ERROR
|      (2 2⍴10)i ⎕ARBIN''
|                ∧
      ⎕NUNTIE ⎕NNUMS
