#! +s -q TERM=vt100
      ⍝ ⎕SR reads the keys from standard input: a line feed is ER, a tab TB.
      ⎕SM←2 3⍴'Name:' 1 1 (20⍴' ') 1 7
      ⎕SR 2
#< Fred
2 1 5  ER  0 1
      ⎕SM[2;1]
 Fred                 
      ⍝ Typing over a field shows in ⎕SM; TB moves to the next field of the list.
      ⎕SM←3 3⍴'Name:' 1 1 (8⍴'.') 1 7 (8⍴'.') 2 7
      ⎕SR 2 3
#< ab	cd
3 1 3  ER  0  1 1 
      ⎕SM[2 3;1]
 ab......  cd...... 
      ⍝ An empty exit list ends on the first key, which is not typed.
      (⊂'')⎕SR 2
#< x
2 1 1 x 0 0
|      
      ⎕SM[2;1]
 ab...... 
      ⍝ Exit keys by name: TB ends the read in its field.
      (⊂,⊂'TB')⎕SR 2 3
#< zz	
2 1 3  TB  0  1 0 
|      
      ⍝ The context: the field, the cursor and a first key (IN: insert mode).
      ⎕SM←2 3⍴'Name:' 1 1 'abcd    ' 1 7
      (('ER' 'EP')(2 1 3 'IN'))⎕SR 2
#< QQ
2 1 5  ER  0 1
      ⎕SM[2;1]
 abQQcd   
      ⍝ In insert mode a full line refuses the key.
      (('ER' 'EP')(2 1 3 'IN'))⎕SR 2
#< ZZZ
2 1 5  ER  0 1
      ⎕SM[2;1]
 abZZQQcd 
      ('' (2 1))⎕SR 2
LENGTH ERROR
|      (''(2 1))⎕SR 2
|               ∧
      ('' (9))⎕SR 2
INDEX ERROR
|      (''(9))⎕SR 2
|             ∧
      ('' (2 1 1 'XX'))⎕SR 2
KEY CODE UNRECOGNISED
|      (''(2 1 1 'XX'))⎕SR 2
|                      ∧
      (⊂⊂'ZZ')⎕SR 2
KEY CODE UNRECOGNISED
|      (⊂⊂'ZZ')⎕SR 2
|              ∧
      (⊂1 2)⎕SR 2
DOMAIN ERROR
|      (⊂1 2)⎕SR 2
|            ∧
      'ab' 'cd' 'ef' ⎕SR 2
LENGTH ERROR
|      'ab' 'cd' 'ef'⎕SR 2
|                    ∧
      ⎕SR 9
INDEX ERROR
|      ⎕SR 9
|      ∧
      ⎕SR 0
INDEX ERROR
|      ⎕SR 0
|      ∧
      ⎕SR ⊂⍬
LENGTH ERROR
|      ⎕SR⊂⍬
|      ∧
      ⎕SR 2 1
#< 
2 1 1  ER  0  0 0 
      ⍝ Button fields are never entered by tabbing; with only buttons there is nothing to read.
      ⎕SM←2 7⍴'a' 1 1 0 0 0 64 'b' 2 1 0 0 0 64
      ⎕SR 1 2
NONCE ERROR
|      ⎕SR 1 2
|      ∧
      ⍝ A name in the field list is a GUI object's to wait on, and a console has none.
      ⎕SR 'Form' 1
DOMAIN ERROR
|      ⎕SR'Form' 1
|      ∧
      ⎕SR 'F'
DOMAIN ERROR
|      ⎕SR'F'
|      ∧
      ⍝ A calculator field builds its value as the digits come.
      ⎕SM←1 7⍴0 1 1 0 10 52 8192
      ⎕SR 1
#< 12.5
1 1 10  ER  0 1
      ⎕SM[1;1]
 12.5 
      ⎕SR 1
#< 12.567
1 1 10  ER  0 1
      ⎕SM[1;1]
 12.56 
      ⎕SR 1
#< -3
1 1 10  ER  0 1
      ⎕SM[1;1]
 ¯3 
      ⍝ A numeric field typed as text is read back when the read ends.
      ⎕SM←1 7⍴0 1 1 0 10 5 65536
      ⎕SR 1
#< 42.25
1 1 6  ER  0 1
      ⎕SM[1;1]
 42.25 
      ⍝ Behaviour 4 lets an exit key end the read on an invalid value, adding 4.
      ⎕SM←1 7⍴0 1 1 0 10 5 65540
      ⎕SR 1
#< 4-2
1 1 4  ER  4 1
      ⎕SM[1;1]
  4-2         
      ⍝ Leaving a field with behaviour 1 after typing, entering one with 16.
      ⎕SM←3 7⍴'a' 1 1 0 5 0 1 'b' 2 1 0 5 0 0 'c' 3 1 0 5 0 16
      ⎕SR 1 2
#< x	
1 1 1  TB  1  1 0 
|      
      ⎕SR 2 3
#< 	
3 1 1  TB  16  0 0 
|      
      ⍝ Type 3 upper-cases what is typed.
      ⎕SM←1 6⍴(5⍴' ') 1 1 0 0 3
      ⎕SR 1
#< abc
1 1 4  ER  0 1
      ⎕SM[1;1]
 ABC   
      ⍝ Contents that begin outside the window (columns 10 and 11: a first row
      ⍝ past the last, or before the first) scroll to show the first position
      ⍝ before typing goes into them.
      ⎕SM←1 11⍴'AB' 1 1 1 5 0 0 0 0 5 1
      r←⎕SR 1
#< x
      ⎕SM[1;1 10]
 xB  1
      ⎕SM←1 11⍴'AB' 1 1 1 5 0 0 0 0 0 1
      r←⎕SR 1
#< y
      ⎕SM[1;1 10]
 yB  1
      ⍝ The hot key (HK) gives the display up until HK, EP or QT: the keys before that
      ⍝ do nothing (here "ab", then Escape for EP); the screen is then drawn again and
      ⍝ the read goes on.
      ⎕SM←1 3⍴(6⍴'.') 1 1
      ((,⊂'ER')(1 1 1 'HK'))⎕SR 1
#< abx
1 1 2  ER  0 1
      ⎕SM[1;1]
 x..... 
      ⍝ Without behaviour 4 the exit key is refused on an invalid value; the input
      ⍝ then ends, which reports nothing: code 0 and no key.
      ⎕SM←1 7⍴0 1 1 0 10 5 65536
      ⎕SR 1
#< 4-2
1 1 4    0 1
