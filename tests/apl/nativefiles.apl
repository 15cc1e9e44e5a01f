#! -q
#in a fresh directory
      ⍝ A new file is tied to the number asked for; 0 chooses the free number nearest ¯1.
      'ten'⎕NCREATE ¯1
      '123456789a' ⎕NAPPEND ¯1
      ⎕NSIZE ¯1
10
      'other'⎕NCREATE ¯3
      'third'⎕NCREATE 0
¯2
      ⎕NNUMS
¯1 ¯3 ¯2
      ⎕NNAMES
ten  
other
third
      ⍝ Tying a tied name again keeps its number; creating it is refused.
      'ten'⎕NTIE 0
¯1
      'ten'⎕NCREATE 0
FILE NAME ERROR: ten: Unable to create file
|      'ten'⎕NCREATE 0
|           ∧
      'ten'⎕NTIE ¯3
FILE TIE ERROR: File already tied
|      'ten'⎕NTIE ¯3
|           ∧
      'missing'⎕NTIE ¯5
FILE NAME ERROR: missing: Unable to open file ("No such file or directory")
|      'missing'⎕NTIE ¯5
|               ∧
      'third'⎕NTIE ¯3
FILE TIE ERROR: File already tied
|      'third'⎕NTIE ¯3
|             ∧
      'fourth'⎕NTIE ¯3
FILE TIE ERROR: Tie number in use
|      'fourth'⎕NTIE ¯3
|              ∧
      ⍝ Untying returns the numbers untied, in argument order.
      ⊢⎕NUNTIE ¯3 0 ¯9 ¯2
¯3 ¯2
      ⎕NUNTIE 5
DOMAIN ERROR: Invalid tie number
|      ⎕NUNTIE 5
|      ∧
      ⍴⊢⎕NUNTIE ⍬
0
      ⎕NNUMS
¯1
      ⍝ With a component file tied, ⍬ forces it to disk too and leaves it tied.
      cf←'comp' ⎕FCREATE 0
      (⍳3) ⎕FAPPEND cf
      ⍴⊢⎕NUNTIE ⍬
0
      ⎕FREAD cf 1
1 2 3
      ⎕FUNTIE cf
      ⍝ Reading: whole elements only, from the position or an offset.
      ⎕NREAD ¯1 323 5 0
875770417 943142453
      ⎕NREAD ¯1 80 ¯1 0
123456789a
      ⎕NREAD ¯1 80 ¯1

      ⍴⎕NREAD ¯1 11 2 0
16
      ⎕NREAD ¯1 11 1 0
0 0 1 1 0 0 0 1
      ⎕NREAD ¯1 80 3 7
89a
      ⎕NREAD ¯1 643 1 0
DOMAIN ERROR: Invalid conversion code
|      ⎕NREAD ¯1 643 1 0
|      ∧
      ⎕NREAD ¯1 326 1 0
DOMAIN ERROR: Invalid conversion code
|      ⎕NREAD ¯1 326 1 0
|      ∧
      ⎕NREAD ¯1 80 ¯2
DOMAIN ERROR: Invalid element count
|      ⎕NREAD ¯1 80 ¯2
|      ∧
      ⎕NREAD ¯1 80 1 ¯2
DOMAIN ERROR: Invalid file offset
|      ⎕NREAD ¯1 80 1 ¯2
|      ∧
      ⎕NREAD ¯1 80
LENGTH ERROR: Invalid right argument
|      ⎕NREAD ¯1 80
|      ∧
      ⎕NREAD ¯7 80 1
FILE TIE ERROR: Tie number not in use
|      ⎕NREAD ¯7 80 1
|      ∧
      ⍝ Writing: the narrowest type, or the type asked for when the values fit.
      'w'⎕NCREATE ¯2
      1 0 1 ⎕NAPPEND ¯2 11
      ⎕NSIZE ¯2
1
      300 ⎕NAPPEND ¯2 83
DOMAIN ERROR: Left argument array could not be converted to the requested type
|      300 ⎕NAPPEND ¯2 83
|          ∧
      1.5 ⎕NAPPEND ¯2 323
DOMAIN ERROR: Left argument array could not be converted to the requested type
|      1.5 ⎕NAPPEND ¯2 323
|          ∧
      'a' ⎕NAPPEND ¯2 323
DOMAIN ERROR: Left argument array could not be converted to the requested type
|      'a'⎕NAPPEND ¯2 323
|         ∧
      'ab⍺' ⎕NAPPEND ¯2
DOMAIN ERROR: Left argument array could not be converted to the requested type
|      'ab⍺'⎕NAPPEND ¯2
|           ∧
      'ab⍺' ⎕NAPPEND ¯2 160
      ⎕NSIZE ¯2
7
      (⊂1 2) ⎕NAPPEND ¯2
DOMAIN ERROR: Invalid left argument
|      (⊂1 2)⎕NAPPEND ¯2
|            ∧
      1 ⎕NAPPEND ¯2 (1 2)
DOMAIN ERROR: Invalid right argument
|      1 ⎕NAPPEND ¯2(1 2)
|        ∧
      p←1000 2000 ⎕NAPPEND ¯2 163
      p
11
      ⎕NREAD ¯2 163 2 7
1000 2000
      ⎕NREAD ¯2 160 3 1
ab⍺
      ⍝ A read gives the code's type, whatever narrower one its values would fit.
      (⎕NREAD ¯2 163 2 1)(⎕NREAD ¯2 323 1 7)
 97 98  131073000 
      ⎕DR¨(⎕NREAD ¯2 163 2 1)(⎕NREAD ¯2 323 1 7)
163 323
      ⍝ Replacing at an offset, and beyond the end.
      'XY' ⎕NREPLACE ¯2 1
      ⎕NREAD ¯2 80 2 1
XY
      'Z' ⎕NREPLACE ¯2 13
      ⎕NSIZE ¯2
14
      ⎕NREAD ¯2 83 3 11
0 0 90
      ⍝ Resizing leaves the position where it was.
      3 ⎕NRESIZE ¯2
      ⎕NSIZE ¯2
3
      ⍴⎕NREAD ¯2 80 ¯1
0
      ¯1 ⎕NRESIZE ¯2
DOMAIN ERROR: Invalid length
|      ¯1 ⎕NRESIZE ¯2
|         ∧
      ⍝ Floats are checked when they are read.
      0 ⎕NRESIZE ¯2
      ¯1 ¯1 ¯1 ¯1 ⎕NAPPEND ¯2 163
      ⎕NREAD ¯2 645 1 0
DOMAIN ERROR
|      ⎕NREAD ¯2 645 1 0
|      ∧
      0 ⎕NRESIZE ¯2
      2.5 ¯1 ⎕NAPPEND ¯2
      ⎕NREAD ¯2 645 ¯1 0
2.5 ¯1
      ⍝ Modes: access and share code, checked.
      ⎕NUNTIE ¯2
      'w'⎕NTIE ¯2 0
      'x' ⎕NAPPEND ¯2
FILE ACCESS ERROR: w: Unable to write to file ("Bad file descriptor")
|      'x'⎕NAPPEND ¯2
|         ∧
      'w'⎕NTIE ¯2 3
DOMAIN ERROR: Invalid mode
|      'w'⎕NTIE ¯2 3
|         ∧
      'w'⎕NTIE ¯2 80
DOMAIN ERROR: Invalid mode
|      'w'⎕NTIE ¯2 80
|         ∧
      'w'⎕NTIE ¯2 66
      ⎕NUNTIE ⎕NNUMS
      ⍝ Names: characters, at most a vector, fewer than 260 characters.
      ⍬ ⎕NTIE ¯1
DOMAIN ERROR: Left argument should be a character array
|      ⍬ ⎕NTIE ¯1
|        ∧
      1 ⎕NTIE ¯1
DOMAIN ERROR: Left argument should be a character array
|      1 ⎕NTIE ¯1
|        ∧
      (2 2⍴'ab') ⎕NTIE ¯1
RANK ERROR: Invalid left argument
|      (2 2⍴'ab')⎕NTIE ¯1
|                ∧
      (260⍴'a') ⎕NCREATE ¯1
LIMIT ERROR: Name too long
|      (260⍴'a')⎕NCREATE ¯1
|               ∧
      ('nodir/',253⍴'a') ⎕NCREATE ¯1
FILE NAME ERROR: nodir/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa: Unable to create file ("No such file or directory")
|      ('nodir/',253⍴'a')⎕NCREATE ¯1
|                        ∧
      ⎕NTIE ¯1
SYNTAX ERROR: The function requires a left argument
|      ⎕NTIE ¯1
|      ∧
      'w'⎕NTIE 1
DOMAIN ERROR: Invalid tie number
|      'w'⎕NTIE 1
|         ∧
      'w'⎕NTIE ¯1 0 0
LENGTH ERROR: Invalid right argument
|      'w'⎕NTIE ¯1 0 0
|         ∧
      ⍝ An existing file is emptied and tied when asked.
      'ten'⎕NCREATE⍠'IfExists' 'Replace'⊢¯4
      ⎕NSIZE ¯4
0
      'ten'⎕NCREATE⍠'IfExists' 'Keep'⊢¯5
DOMAIN ERROR: Invalid use of variant: 'Keep': invalid value
|      'ten'⎕NCREATE⍠'IfExists' 'Keep'⊢¯5
|           ∧
      'ten'⎕NCREATE⍠1⊢¯5
DOMAIN ERROR: Invalid use of variant: no principal option defined for this function
|      'ten'⎕NCREATE⍠1⊢¯5
|           ∧
      ⎕NUNTIE ⎕NNUMS
