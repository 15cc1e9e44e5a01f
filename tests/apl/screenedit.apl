#! +s -q TERM=vt100
      ⍝ Cut (CT, ^X) takes the line from the cursor into the clip buffer and
      ⍝ blanks it; Paste (PT, ^V) writes it at the cursor, blanking the rest
      ⍝ of the line in overtype mode.
      ⎕SM←2 3⍴'abcdef' 1 1 '......' 2 1
      (('ER' 'QT')(1 1 3 'CT'))⎕SR 1 2
#< 	
2 1 1  ER  0  1 1 
      ⎕SM[;1]
 ab      cdef   
      ⍝ In insert mode the line gives up only its trailing blanks.
      ⎕SM[2;1]←⊂'xy    '
      (('ER' 'QT')(2 1 2 'IN'))⎕SR 2
#< 
2 1 2  ER  0 1
      ⎕SM[2;1]
 xcdefy 
      ⎕SM[2;1]←⊂'xyz   '
      (('ER' 'QT')(2 1 2 'IN'))⎕SR 2
#< 
2 1 2  ER  0 1
      ⎕SM[2;1]
 xcdeyz 
      ⎕SM[2;1]←⊂'xyzuvw'
      (('ER' 'QT')(2 1 2 'IN'))⎕SR 2
#< 
2 1 2  ER  0 0
      ⎕SM[2;1]
 xyzuvw 
      ⍝ With behaviour 32768 the end of the line falls off.
      ⎕SM←1 7⍴'xyzuvw' 1 1 0 0 0 32768
      (('ER' 'QT')(1 1 2 'IN'))⎕SR 1
#< 
1 1 2  ER  0 1
      ⎕SM[1;1]
 xcdefy 
      ⍝ Insert Item opens a blank at the cursor when the line ends in one.
      ⎕SM←1 3⍴'ab cd ' 1 1
      (('ER' 'QT')(1 1 1 'II'))⎕SR 1
#< 
1 1 1  ER  0 1
      ⎕SM[1;1]
  ab cd 
      (('ER' 'QT')(1 1 1 'II'))⎕SR 1
#< 
1 1 1  ER  0 0
      ⎕SM[1;1]
  ab cd 
      ⍝ A calculator field: Cut holds its value and sets it to 0, Paste puts it in another.
      ⎕SM←2 7⍴42.5 1 1 0 8 5 8192 0 2 1 0 8 5 8192
      (('ER' 'QT')(1 1 8 'CT'))⎕SR 1 2
#< 	
2 1 8  ER  0  1 1 
      ⎕SM[;1]
 0  42.5 
      ⍝ Delete Item drops the last digit shown; typing goes on from there.
      ⎕SM←1 7⍴12.5 1 1 0 10 5 8192
      (('ER' 'QT')(1 1 10 'DI'))⎕SR 1
#< 
1 1 10  ER  0 1
      ⎕SM[1;1]
 12 
      (('ER' 'QT')(1 1 10 'DI'))⎕SR 1
#< 3
1 1 10  ER  0 1
      ⎕SM[1;1]
 13 
      ⍝ A number cut from a field edited as text is held: a calculator field takes it.
      ⎕SM←2 7⍴1234.5 1 1 0 8 5 0 0 2 1 0 8 5 8192
      (('ER' 'QT')(1 1 1 'CT'))⎕SR 1 2
#< 7	
2 1 8  ER  0  1 1 
      ⎕SM[;1]
 7  1234.5 
      ⍝ Behaviour 16384 moves on to the next field once the field is full.
      ⎕SM←2 7⍴'...' 1 1 0 0 0 16384 '...' 1 5 0 0 0 0
      ⎕SR 1 2
#< abcd
2 1 2  ER  0  1 1 
      ⎕SM[;1]
 abc  d.. 
