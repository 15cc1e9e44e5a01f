#! -q
      1 2 3
1 2 3
      ⎕io
1
      ⎕IO
1
      ⎕io←0 ⋄ ⎕IO
0
      'ab
SYNTAX ERROR: Invalid token
|      'ab
|      ∧
      'it''s'
it's
      x←2 ⍝ a comment
      x ⍝ another
2
      ⍝ only a comment
      ¯1.5E¯3
¯0.0015
      1J2 3
1J2 3
