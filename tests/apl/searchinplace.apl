#! -q
      ⍝ 1-byte ASCII text is searched where it lies: the same results as text that is copied
      ⍝ (lines, or characters beyond ASCII) and as the literal path
      L←'ab' 'cab' '' 'b'
      t←⊃{⍺,(⎕UCS 10),⍵}/L
      ('b' ⎕S 0 1 2 3 ⍠'Optimise' 0) t
 1 1 0 0  2 1 1 0  0 1 3 0 
      (('b' ⎕S 0 1 2 3 ⍠'Optimise' 0) t)≡('b' ⎕S 0 1 2 3 ⍠'Optimise' 0) L
1
      ('b' ⎕S 0 1 2 3 ⍠'Optimise' 0 ⍠'Mode' 'D') t
 1 1 0 0  5 1 0 0  8 1 0 0 
      (('b' ⎕S 0 1 2 3 ⍠'Optimise' 0 ⍠'Mode' 'D') t)≡('b' ⎕S 0 1 2 3 ⍠'Mode' 'D') t
1
      ⎕UCS ('a.' ⎕R '<\0>' ⍠'Optimise' 0) t
60 97 98 62 10 99 60 97 98 62 10 10 98
      ⎕UCS ('a.' ⎕R '<\0>' ⍠'Optimise' 0 ⍠'Mode' 'D' ⍠'DotAll' 1) t
60 97 98 62 10 99 60 97 98 62 10 10 98
      ('a.' ⎕S '<\0>' ⍠'Optimise' 0) t
 <ab>  <ab> 
      ('(?<x>a)b' ⎕R '\u<x>' ⍠'Optimise' 0) 'ab ab'
A A
      ('bb' ⎕S 0 ⍠'Optimise' 0 ⍠'OM' 1) 'bbbb'
0 1 2
      ('x*' ⎕R '-' ⍠'Optimise' 0) 'abc'
-a-b-c-
      ⍴('' ⎕S 0 ⍠'Optimise' 0) ''
1
      ('ab' ⎕S '\0' ⍠'Optimise' 0 ⍠'ML' 2) 'ab ab ab'
 ab  ab 
      ⍝ the same beside a character beyond ASCII, which the copy takes
      ('b' ⎕S 0 1 ⍠'Optimise' 0) 'éab'
 2 1 
      ('b' ⎕S 0 1 ⍠'Optimise' 0) 'ab∊b'
 1 1  3 1 
      ⍝ many matches, each made into an item while the text moves in the heap
      d←20000⍴'abcdefgb'
      r←('b' ⎕S 0 ⍠'Optimise' 0) d
      (⍴r),(+/r),r≡('b' ⎕S 0) d
5000 50000000 1
      r←('b.' ⎕S '\0' ⍠'Optimise' 0) d
      (⍴r),+/r≡¨⊂'bc'
4999 2500
      ((('b' ⎕S 0 1 ⍠'Optimise' 0) d)≡('b' ⎕S 0 1) d),(('b' ⎕R 'XY' ⍠'Optimise' 0) d)≡('b' ⎕R 'XY') d
1 1
