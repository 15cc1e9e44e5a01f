#! -q
#in a fresh directory
      ⍝ the text, encoding and line ending a file reads back as
      get←{(t e l)←⎕NGET ⍵ ⋄ (⎕UCS t) e l}
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      try1←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      ⎕PW←200
      ⍝ a text gets CR LF after its last line; again without flags is refused
      'abc' ⎕NPUT 'f'
      ⎕←'abc' ⎕NPUT 'f' 1
5
      get 'f'
 97 98 99 10  UTF-8-NOBOM  13 10 
      'abc' ⎕NPUT try 'f'
22  f: Unable to create file 
      ⍝ flag 1 replaces, flag 2 appends
      'xy' ⎕NPUT 'f' 1
      get 'f'
 120 121 10  UTF-8-NOBOM  13 10 
      ⎕←'abc' ⎕NPUT 'f' 2
5
      get 'f'
 120 121 10 97 98 99 10  UTF-8-NOBOM  13 10 
      ⍝ a mark only at the start of a file
      ⎕←('abc' 'UTF-16LE') ⎕NPUT 'g' 1
12
      ⎕←('abc' 'UTF-16LE') ⎕NPUT 'g' 2
10
      get 'g'
 97 98 99 10 97 98 99 10  UTF-16LE-BOM  13 10 
      ⎕←('ab' 'UTF-8-BOM') ⎕NPUT 'g' 1
7
      get 'g'
 97 98 10  UTF-8-BOM  13 10 
      ⎕←('ab' 'UTF-32BE') ⎕NPUT 'g' 1
20
      get 'g'
 97 98 10  UTF-32BE-BOM  13 10 
      ⎕←('ab' 'UTF-16BE-NOBOM') ⎕NPUT 'g' 1
8
      get 'g'
 97 98 10  UTF-16BE-NOBOM  13 10 
      ⍝ an LF after CR stays; a bare LF becomes the line ending chosen
      ⎕←(('a',(⎕UCS 13 10),'b') 'UTF-8' 10) ⎕NPUT 'h' 1
5
      get 'h'
 97 10 98 10  UTF-8-NOBOM  13 10 
      ⎕←(('a',(⎕UCS 10),'b') 'UTF-8' 13) ⎕NPUT 'h' 1
4
      get 'h'
 97 10 98 10  UTF-8-NOBOM  13 
      ⎕←(('a',(⎕UCS 10),'b') 'UTF-8' (13 10)) ⎕NPUT 'h' 1
6
      get 'h'
 97 10 98 10  UTF-8-NOBOM  13 10 
      ⍝ a text that ends with a line end gets no other
      ⎕←(('a',⎕UCS 12) 'UTF-8') ⎕NPUT 'h' 1
2
      ⎕←(('a',⎕UCS 13) 'UTF-8') ⎕NPUT 'h' 1
2
      ⍝ lines are enclosed; each is followed by the line ending, empty ones too
      ⎕←(⊂'ab' '' 'c') ⎕NPUT 'h' 1
9
      (t e l)←⎕NGET 'h' 1 ⋄ t l
  ab    c   13 10 
      ⎕←(⊂(,'a') ('b',(⎕UCS 10),'c')) ⎕NPUT 'h' 1
8
      ⎕←((,⊂'') 'UTF-8' 10) ⎕NPUT 'h' 1
1
      ⎕←((0⍴⊂'') 'UTF-8' 10) ⎕NPUT 'h' 1
0
      ⎕←(0⍴⊂'a') ⎕NPUT 'h' 1
0
      ⍝ NEL through a Unicode encoding; refused by one without
      ⎕←((,'a') 'UTF-16BE-NOBOM' 133) ⎕NPUT 'h' 1
4
      get 'h'
 97 10  UTF-16BE-NOBOM  133 
      ('abc' 'ASCII' 133) ⎕NPUT try 'h' 1
11  NEL line ending (133) not supported by the selected file encoding 
      ⍝ characters the encoding cannot write: nothing is created
      ('é' 'ASCII') ⎕NPUT try 'new1'
92  Unable to encode the file 
      ⎕NGET try1 'new1'
22  new1: Unable to open file 
      ⎕←('€é' 'Windows-1252') ⎕NPUT 'h' 1
4
      (t e l)←'Windows-1252' ⎕NGET 'h' ⋄ t≡'€é',⎕UCS 10
1
      ((⎕UCS 129) 'Windows-1252') ⎕NPUT try 'h' 1
92  Unable to encode the file 
      ⍝ a user table: characters and line endings go through it
      tab←256⍴¯1 ⋄ tab[1+97 98 10]←120 121 10
      ('a' tab) ⎕NPUT try 'new2'
92  Unable to encode the file 
      ⎕←(('xy' 'x') tab 10) ⎕NPUT 'new2'
5
      (t e l)←tab ⎕NGET 'new2' ⋄ (⎕UCS t) l
 120 121 10 120 10  10 
      ('xa' tab 10) ⎕NPUT try 'new2' 1
92  Unable to encode the file 
      (t e l)←tab ⎕NGET 'new2' ⋄ ⎕UCS t
120 121 10 120 10
      ⍝ surrogates in UTF-16 and UTF-8 go out as they are
      ⎕←((⎕UCS 55296 128512) 'UTF-16LE-NOBOM' 10) ⎕NPUT 'h' 1
8
      get 'h'
 55296 128512 10  UTF-16LE-NOBOM  10 
      ⎕←((⎕UCS 128512) 'UTF-8' 10) ⎕NPUT 'h' 1
5
      get 'h'
 128512 10  UTF-8-NOBOM  10 
      ⍝ an empty text writes nothing but makes the file; with a mark only the mark
      ⎕←'' ⎕NPUT 'e1'
0
      get 'e1'
   UTF-8-NOBOM   
      ⎕←('' 'UTF-8-BOM') ⎕NPUT 'e2'
3
      get 'e2'
   UTF-8-BOM   
      ⍝ argument errors are found before any file is touched
      (⊂'a' 'b' 3) ⎕NPUT try 'new3'
11  Invalid text array 
      (⊂'a' (2 2⍴'b')) ⎕NPUT try 'new3'
4  Invalid text array 
      (⊂2 2⍴⊂'a') ⎕NPUT try 'new3'
4  Invalid text array 
      (2 2⍴'ab') ⎕NPUT try 'new3'
4  Invalid text array 
      1 2 3 ⎕NPUT try 'new3'
11  Left argument should be content, optional encoding and optional line ending 
      ('a' 'UTF-8' 10 1) ⎕NPUT try 'new3'
5  Left argument should be content, optional encoding and optional line ending 
      (2 1⍴'a' 'UTF-8') ⎕NPUT try 'new3'
4  Left argument should be content, optional encoding and optional line ending 
      ('a' 'UTF-8' (10 13)) ⎕NPUT try 'new3'
11  Invalid line ending 
      ('a' 'UTF-8' (13 10 10)) ⎕NPUT try 'new3'
5  Invalid line ending 
      ('a' 'UTF-8' 'x') ⎕NPUT try 'new3'
11  Invalid line ending 
      ('a' 'UTF-8' (1 1⍴10)) ⎕NPUT try 'new3'
4  Invalid line ending 
      ('a' 'UTF-8' 11) ⎕NPUT try 'new3'
11  Invalid line ending 
      ('a' 'abc') ⎕NPUT try 'new3'
11  Invalid file encoding type 
      'a' ⎕NPUT try 'new3' 3
11  Overwrite and append options are both set 
      'a' ⎕NPUT try 'new3' 'x'
11  Right argument should be file name and optional flags 
      'a' ⎕NPUT try 'new3' 1 1
5  Right argument should be file name and optional flags 
      ⎕NGET try1 'new3'
22  new3: Unable to open file 
      ⍝ the encoding 'Implied' writes UTF-8 without a mark
      ⎕←((⎕UCS 233) 'Implied') ⎕NPUT 'h' 1
4
      get 'h'
 233 10  UTF-8-NOBOM  13 10 
      ⍝ names: no NUL
      'a' ⎕NPUT try ''
11  Invalid file name 
      'a' ⎕NPUT try 'x',(⎕UCS 0),'y'
11  Invalid file name 
      'a' ⎕NPUT try 'nodir/x'
22  nodir/x: Unable to create file 
      ⎕NPUT 'f'
SYNTAX ERROR: The function requires a left argument
|      ⎕NPUT'f'
|      ∧
      ⍝ ContentType is accepted and changes nothing
      ⎕←'abc'(⎕NPUT⍠'ContentType' 'APLCode')'f' 1
5
      ⍝ round trips through each encoding
      enc←'UTF-8' 'UTF-8-BOM' 'UTF-16LE' 'UTF-16BE-NOBOM' 'UTF-32LE' 'UTF-32BE-BOM'
      txt←'ab',(⎕UCS 233 8364 128512),'c'
      {((,⊂txt) ⍵) ⎕NPUT 'rt' 1 ⋄ (t e l)←⎕NGET 'rt' 1 ⋄ (t≡,⊂txt) e}¨enc
 1  UTF-8-NOBOM   1  UTF-8-BOM   1  UTF-16LE-BOM   1  UTF-16BE-NOBOM   1  UTF-32LE-BOM   1  UTF-32BE-BOM  
