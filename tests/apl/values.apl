#! -q
      x←2 3 4
      x
2 3 4
      x+1
3 4 5
      x-x
0 0 0
      y←x
      y
2 3 4
      x←1.5
      x+y
3.5 4.5 5.5
      1 ⋄ 2 ⋄ 3
1
2
3
      a←1 ⋄ a
1
      1 2 (3)
1 2 3
      (1 2) 3
 1 2  3
      ((1))
1
      'abc'
abc
      'it''s'
it's
      ''

      ⍬

      ⍝ a comment
      1 ⍝ a comment
1
