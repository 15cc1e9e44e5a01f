#! -q
#in a fresh directory
      ⍝ an image cut short or damaged is refused, and leaves a clear workspace
      v←0.5+⍳100000 ⋄ w←1E10×⍳5 ⋄ k←⍳7
      )SAVE big
big.vws saved TIME
      t←'big.vws' ⎕NTIE 0 ⋄ n←⎕NSIZE t ⋄ (n-8) ⎕NRESIZE t ⋄ ⎕NUNTIE t
      )LOAD big
DIR/big.vws is not a ws.
      ⎕NL 2
      k←⍳7
      )SAVE short
short.vws saved TIME
      t←'short.vws' ⎕NTIE 0 ⋄ 2000 ⎕NRESIZE t ⋄ ⎕NUNTIE t
      )LOAD short
DIR/short.vws is not a ws.
      ⎕NL 2
      k←⍳7
      )SAVE good
good.vws saved TIME
      t←'good.vws' ⎕NTIE 0 ⋄ (8⍴⎕UCS 255) ⎕NREPLACE t 1080 ⋄ ⎕NUNTIE t
      )LOAD good
DIR/good.vws is not a ws.
      ⎕NL 2
      ⍝ the refusal names the file found, whatever the name it was asked by
      )XLOAD ./good.vws
DIR/good.vws is not a ws.
      v←0.5+⍳100000
      )SAVE fine
fine.vws saved TIME
      )LOAD fine
DIR/fine.vws saved TIME
      (⍴v),⎕DR v
100000 645
