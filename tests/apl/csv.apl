#! -q
#in a fresh directory
      ⎕PW←200
      LF←⎕UCS 10 ⋄ CR←⎕UCS 13
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      try2←{0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      ⍝ import from text: a header and numeric columns
      t←'x,y',LF,'1,2',LF,'3,4',LF
      (d h)←⎕CSV t 'S' (2 2) 1
      d
1 2
3 4
      ⍴d
2 2
      h
 x  y 
      ⎕CSV try t 'S' (2 2)
11  Non-numeric data in record 1, field 1 
      ⍝ character columns by default; a final LF makes no empty record
      ⎕CSV t 'S'
 x  y 
 1  2 
 3  4 
      ⍴⎕CSV t 'S'
3 2
      ⍝ an empty line in a one-column input is a record with one empty field
      ⍴⎕CSV ('a',LF,LF,'b') 'S'
3 1
      ⍝ a record ending in the separator has an empty last field
      ⎕CSV 'a,b,' 'S'
 a  b   
      ⍝ types: 0 skips, 3 fills, 4 keeps text, 5 fills empty fields
      ⎕CSV 'a,1,x,,' 'S' (0 2 3 4 5)
1 0    0
      ⎕CSV ('a,1,2',LF,'b,,x') 'S' (1 4 4)
 a  1  2 
 b     x 
      (⎕CSV⍠'Fill' ¯1) ('1,x,',LF,'2,3,4') 'S' (3 3 5)
1 ¯1 ¯1
2  3  4
      ⎕CSV try ('1,',LF,'2,x') 'S' (5 5)
11  Non-numeric data in record 2, field 2 
      ⍝ trimming blanks
      ⎕CSV '  x  y  ,b' 'S'
 x  y  b 
      (⎕CSV⍠'Trim' 0) '  x  y  ,b' 'S'
   x  y    b 
      ⍝ quotes: doubled, separators and line ends inside
      ⎕CSV ('"a""b","c,d","e',LF,'f"') 'S'
 a"b  c,d  e
|            f 
      (⎕CSV⍠'DoubleQuote' 0) try '"a""b"' 'S'
11  Invalid field format in record 1, field 1 
      ⎕CSV try '"abc' 'S'
11  Unexpected end of input in record 1, field 1 
      ⎕CSV try 'a"b' 'S'
11  Invalid field format in record 1, field 1 
      ⎕CSV try '"a"b' 'S'
11  Invalid field format in record 1, field 1 
      ⍝ escape character
      (⎕CSV⍠'EscapeChar' '\') 'a\,b,c' 'S'
 a,b  c 
      ⍝ separator and decimal
      (⎕CSV⍠('Separator' ';')('Decimal' ',')) '3,5;1' 'S' 2
3.5 1
      (⎕CSV⍠'Decimal' ',') try '3.5' 'S' 2
11  Non-numeric data in record 1, field 1 
      ⍝ thousands between groups of three, from the point or the end of the digits
      (⎕CSV⍠('Thousands' ',')('Separator' ';')) '1,234.5;12,34.5;1,234;1,234,567' 'S' 4
1234.5  12,34.5  1234 1234567
      ⍝ numbers
      ⎕CSV '1e3,-2.5,+4, 5 ,0x10,inf,1e999' 'S' 4
1000 ¯2.5 4 5  0x10  inf  1e999 
      ⍝ field counts
      ⎕CSV try ('a,b',LF,'c,d,e') 'S'
11  Invalid number of fields in record 2 
      ⎕CSV try ('a,b',LF,'c') 'S'
11  Invalid number of fields in record 2 
      (⎕CSV⍠'Ragged' 1) ('a,b',LF,'c') 'S' (1 3)
 a  0
 c  0
      (⎕CSV⍠'Ragged' 1) try ('a,b',LF,'c') 'S'
11  The number of columns must be explicitly specified because the 'Ragged' option is set. 
      ⍝ records: the header counts as one
      (⎕CSV⍠'Records' 2) ('h',LF,'1',LF,'2',LF,'3') 'S' 2 1
 1   h  
      (⎕CSV⍠'Records' 0) ('1',LF,'2') 'S' 2
1
2
      ⍝ a vector of lines
      ⎕CSV ('a,b' 'c,d') 'N'
 a  b 
 c  d 
      ⎕CSV ,⊂('1,2' '3,4')
 1  2 
 3  4 
      ⎕CSV ⊂('1,2' '3,4')
 1  2 
 3  4 
      ⎕CSV try ('a,b' 5) 'N'
11  Invalid CSV source in right argument 
      ⍝ invert: columns
      (⎕CSV⍠'Invert' 1) ('ab,1',LF,'c,2') 'S' (1 2)
 ab  1 2 
 c       
      (⎕CSV⍠'Invert' 2) ('ab,1',LF,'c,2') 'S' (1 2)
  ab  c   1 2 
      (⎕CSV⍠1) ('ab,1',LF,'c,2') 'S' (1 2)
 ab  1 2 
 c       
      (⎕CSV⍠'Invert' 1) try ('a,1') 'S' 4
11  Invalid column description in right argument 
      ⍝ fixed widths
      (⎕CSV⍠'Widths' (2 3)) ('ab123',LF,'cd 45') 'S' (1 2)
 ab  123
 cd   45
      (⎕CSV⍠'Widths' (2 3)) try ('ab12',LF) 'S'
11  Incorrect record length in record 1 
      (⎕CSV⍠'Widths' (2 3)) try ('ab1234',LF) 'S'
11  Incorrect record length in record 1 
      ⍝ empty input
      ⍴⎕CSV '' 'S'
0 0
      (d h)←⎕CSV '' 'S' (1 2) 1 ⋄ (⍴d)(⍴h)
 0 2  0 
      (d h)←(⎕CSV⍠'Invert' 2) '' 'S' (1 0 2) 1 ⋄ ⍴¨d
 0  0 
      d≡(0⍴⊂'') ⍬
1
      ⍝ option checks
      (⎕CSV⍠'Separator' (,';')) try (,'a') 'S'
11  Option 'Separator': invalid value 
      (⎕CSV⍠'QuoteChar' (,'''')) (,'a') 'S'
 a 
      (⎕CSV⍠('QuoteChar' '')('EscapeChar' '')) (,'a') 'S'
 a 
      (⎕CSV⍠'QuoteChar' ',') try (,'a') 'S'
11  The field separator, field quote character and escape character must all be different 
      (⎕CSV⍠'Decimal' ';') try (,'a') 'S'
11  Option 'Decimal': invalid value 
      (⎕CSV⍠('Decimal' ',')('Thousands' ',')) try (,'a') 'S'
11  Option 'Thousands': invalid value 
      (⎕CSV⍠'Thousands' '.') try (,'a') 'S'
11  Option 'Thousands': invalid value 
      (⎕CSV⍠'Records' ¯1) try (,'a') 'S'
11  Option 'Records': invalid value 
      (⎕CSV⍠'Separator' 1) try (,'a') 'S'
11  Invalid character value for variant option 
      (⎕CSV⍠'Trim' 'x') try (,'a') 'S'
11  Invalid numeric value for variant option 
      (⎕CSV⍠'IfExists' 'replace') try (,'a') 'S'
11  Invalid use of variant: 'replace': invalid value 
      (⎕CSV⍠'Colour' 1) try (,'a') 'S'
11  Invalid use of variant: 'Colour': invalid option 
      ⍝ argument checks
      ⎕CSV try (,'a') 'X'
11  Invalid CSV source type in right argument 
      ⎕CSV try (,'a') 'S' (1 6)
11  Invalid column description in right argument 
      ⎕CSV try (,'a') 'S' 1 2
11  Invalid header specification in right argument 
      ⎕CSV try (,'a') 'S' 1 1 1
5  Invalid right argument 
      ⎕CSV try 2 2⍴'a'
4  Invalid right argument 
      ⎕CSV try ¯5
18  Tie number not in use 
      ⎕CSV try 5
11  Invalid tie number 
      ⎕CSV try 'nosuchfile.csv'
22  nosuchfile.csv: Unable to open file 
      ⍝ export to text: numbers and texts, quotes where needed
      r←(2 2⍴'a' 1 'b c' 2.5) ⎕CSV ''
      r≡'a,1',CR,LF,'b c,2.5',CR,LF
1
      (2 2⍴'a' 1 'b c' 2.5) ⎕CSV '' 'N'
 a,1  b c,2.5 
      ⎕UCS (1 1⍴⊂'a') ⎕CSV ''
97 13 10
      (3 1⍴'a,b' 'say "hi"' ' lead') ⎕CSV '' 'N'
 "a,b"  "say ""hi"""  lead 
      (1 2⍴'x' 'y') ⎕CSV '' 'N'
 x,y 
      (2 2⍴'a' 1 ('b',LF,'c') 2) ⎕CSV '' 'N'
 a,1  "b  c",2 
      ⍴(0 2⍴0) ⎕CSV '' 'N'
0
      ⍝ a header, and numbers refused in it
      ((2 2⍴1 2 3 4) ('x1' 'y1')) ⎕CSV '' 'N'
 x1,y1  1,2  3,4 
      ((2 2⍴1 2 3 4) ('x' 1)) ⎕CSV try2 ''
11  Invalid field value in record 1, field 2 
      ((2 2⍴1 2 3 4) (1 'x')) ⎕CSV try2 ''
4  Invalid field value (invalid content array) 
      ((2 3⍴1) ('x1' 'y1')) ⎕CSV try2 ''
11  Inconsistent column count 
      ⍝ columns
      ('ab' (1 2)) ⎕CSV '' 'N'
 a,1  b,2 
      (('ab' 'cd') (2 2⍴'efgh')) ⎕CSV '' 'N'
 ab,ef  cd,gh 
      ('ab' (1 2 3)) ⎕CSV try2 ''
11  Inconsistent row count 
      (1 2 3) ⎕CSV try2 ''
11  Invalid field value (invalid content array) 
      (2 2 2⍴1) ⎕CSV try2 ''
11  Invalid field value (invalid content array) 
      ⍝ number forms
      (⍪1234567.5 1E15 1E16 0.001 0.0001 ¯2 1E¯20 0.1 (÷3)) ⎕CSV '' 'N'
 1234567.5  1000000000000000  1E16  0.001  1E-4  -2  1E-20  0.1  0.3333333333333333 
      (⍪,1234567.5) (⎕CSV⍠'Thousands' ' ') '' 'N'
 1 234 567.5 
      (⍪,1234567.5) (⎕CSV⍠'Decimal' ',') '' 'N'
 "1234567,5" 
      ⍝ widths: padded, numbers fitted, texts too long refused
      (2 2⍴'ab' 123456 'c' ¯0.5) (⎕CSV⍠'Widths' (3 5)) '' 'N'
 ab 1.2E5  c  -0.5  
      (1 2⍴'abcd' 1) (⎕CSV⍠'Widths' (3 5)) try2 ''
11  Field too long in record 1, field 1 
      (1 2⍴'ab' 1) (⎕CSV⍠'Widths' (3 5 1)) try2 ''
11  Invalid number of fields in record 1 
      ⍝ no quotes: escape or refuse
      (1 1⍴⊂' a,b') (⎕CSV⍠('QuoteChar' '')('EscapeChar' '\')('Trim' 0)) '' 'N'
 \ a\,b 
      (1 1⍴⊂'a,b') (⎕CSV⍠'QuoteChar' '') try2 ''
11  Invalid field value in record 1, field 1 
      ⍝ line endings of the text
      ⎕UCS (1 1⍴⊂'a') (⎕CSV⍠'LineEnding' 10) ''
97 10
      ⍝ files
      ((2 2⍴'a' 1 'b' 2) ('h1' 'h2')) ⎕CSV 'f.csv'
      (t e l)←⎕NGET 'f.csv' ⋄ t l
 h1,h2
|      a,1
|         b,2
|              13 10 
      ⎕CSV 'f.csv' '' (1 2) 1
  a  1   h1  h2  
  b  2           
      ⎕CSV 'f.csv' 'UTF-8' ⍬ 1
  a  1    h1  h2  
  b  2            
      ⎕CSV ⊂'f.csv'
 h1  h2 
 a   1  
 b   2  
      (1 1⍴⊂'a') ⎕CSV try2 'f.csv'
22  f.csv: Unable to create file 
      ⎕←(1 1⍴⊂'a') (⎕CSV⍠'IfExists' 'Replace') 'f.csv'
3
      ⎕←(1 1⍴⊂'é') (⎕CSV⍠'Overwrite' 1) 'f.csv' 'UTF-16LE'
8
      ⎕CSV 'f.csv'
 é 
      (1 1⍴⊂'a') ⎕CSV try2 '' 'X'
11  Invalid CSV destination in right argument 
      (1 1⍴⊂'a') ⎕CSV try2 5
11  Invalid tie number 
      (1 1⍴⊂'a') ⎕CSV try2 ¯5
18  Tie number not in use 
      ⍝ a tied native file as source: read from its position; Records leaves it at the next record
      ('x,y',LF,'1,2',CR,LF,'3,4',LF) ⎕NPUT 't.csv'
      't.csv' ⎕NTIE ¯1
      ⎕CSV ¯1 '' 2 1
 1 2   x  y  
 3 4         
      {}⎕NREAD ¯1 80 0 0
      (⎕CSV⍠'Records' 2) ¯1
 x  y 
 1  2 
      ⎕CSV ¯1
 3  4 
      ⍴⎕CSV ¯1
0 0
      ⎕CSV try ¯1.5
11  Invalid tie number 
      ⍝ to a tied file: appended at its end, the mark only into an empty file
      'o.csv' ⎕NCREATE ¯2
      (2 2⍴'a' 1 'b c' 2.5) ⎕CSV ¯2
      ⎕UCS ⎕NREAD ¯2 80 ¯1 0
97 44 49 13 10 98 32 99 44 50 46 53 13 10
      z←(1 1⍴⊂'é') ⎕CSV ¯2 'UTF-16LE-BOM' ⋄ z
6
      ¯6↑⎕NREAD ¯2 83 ¯1 0
¯23 0 13 0 10 0
      (1 1⍴⊂'é') ⎕CSV try2 ¯2 'ASCII'
92  Unable to encode the file 
      'e.csv' ⎕NCREATE ¯3
      (1 1⍴⊂'é') ⎕CSV ¯3 'UTF-8-BOM'
      ⎕NREAD ¯3 83 ¯1 0
¯17 ¯69 ¯65 ¯61 ¯87 13 10
      ⍝ the mark is looked for only at the file's start
      {}⎕NREAD ¯3 80 0 0 ⋄ ⎕CSV ¯3
 é 
      {}⎕NREAD ¯3 80 0 3 ⋄ ⎕CSV ¯3 'Windows-1252'
 Ã© 
      ⍝ bytes that do not decode: the field they fall in
      'b.csv' ⎕NCREATE ¯4 ⋄ (97 44 98 10 99 44 ¯61) ⎕NAPPEND ¯4 83 ⋄ {}⎕NREAD ¯4 80 0 0
      ⎕CSV try ¯4
92  Invalid field value in record 2, field 2 
      ⍝ and a failed import leaves the tie where the reading began
      ⎕NREAD ¯4 80 3
a,b
      ⎕NUNTIE ⎕NNUMS
