#! -q
#in a fresh directory
      ⍝ a file of exact bytes: a table that maps every byte to itself, and LF as the
      ⍝ line ending (a text that does not end with a line end gets one LF more)
      raw←¯1+⍳256
      put←{(⎕UCS ⍵) raw 10 ⎕NPUT ⍺ 1}
      bytes←{(t e l)←raw ⎕NGET ⍵ ⋄ ⎕UCS t}
      LF←⎕UCS 10
      put16←{(⍵ 'UTF-16LE-NOBOM' 10) ⎕NPUT ⍺ 1}
      ⍝ CR LF folds to LF; the encoding and the first line ending are reported
      'f1' put 97 13 10 98
      (t e l)←⎕NGET 'f1'
      ⎕UCS t
97 10 98 10
      e
UTF-8-NOBOM
      l
13 10
      ⍴l
2
      (t e l)←⎕NGET 'f1' 1
      t
 a  b 
      ⍴t
2
      ⍝ a trailing line end makes no further line; two line ends make an empty one
      'f2' put 97 10 10
      (t e l)←⎕NGET 'f2' 1
      ⍴t
2
      ⍴¨t
 1  0 
      ⍝ the first line ending met is the one reported
      'f3' put 97 13 98 10
      (t e l)←⎕NGET 'f3'
      l
13
      ⎕UCS t
97 10 98 10
      ⍝ form feeds split lines but are no line ending
      'f4' put 97 12 98 12
      (t e l)←⎕NGET 'f4' 1
      t
 a  b 
      ⍴l
0
      ⍝ an empty file: empty text, no LF added; no lines
      ''⎕NPUT'empty'
      (t e l)←⎕NGET 'empty'
      (⍴t)(⍴l)e
 0  0  UTF-8-NOBOM 
      (t e l)←⎕NGET 'empty' 1
      ⍴t
0
      ⍝ guessing: UTF-16LE and UTF-16BE by their line ends, Windows-1252 for a lone Latin-1 byte
      'g1' put16 'AB',LF
      (t e l)←⎕NGET 'g1'
      e
UTF-16LE-NOBOM
      t
AB
  
      (('AB',LF) 'UTF-16BE-NOBOM' 10) ⎕NPUT 'g2'
      (t e l)←⎕NGET 'g2'
      e
UTF-16BE-NOBOM
      'g3' put 233 65 10
      (t e l)←⎕NGET 'g3'
      e
Windows-1252
      ⎕UCS t
233 65 10
      ⍝ valid UTF-8 is UTF-8
      'g4' put 195 169 10
      (t e l)←⎕NGET 'g4'
      e
UTF-8-NOBOM
      ⎕UCS t
233 10
      ⍝ letters only in UTF-16 (no space or line end) are not taken for UTF-16
      (('AB',⎕UCS 11) 'UTF-16LE-NOBOM' 10) ⎕NPUT 'g5'
      (t e l)←⎕NGET 'g5'
      e
UTF-8-NOBOM
      ⍝ a mark decides whatever was asked for
      'm1' put 239 187 191 97 10
      (t e l)←'UTF-16LE' ⎕NGET 'm1'
      e
UTF-8-BOM
      t
a
 
      (('a',LF) 'UTF-16LE' 10) ⎕NPUT 'm2'
      (t e l)←⎕NGET 'm2'
      e
UTF-16LE-BOM
      t
a
 
      (('a',LF) 'UTF-32LE' 10) ⎕NPUT 'm3'
      (t e l)←⎕NGET 'm3'
      e
UTF-32LE-BOM
      ⍝ an unmarked file read as UTF-8-BOM reports that it had no mark
      (t e l)←'UTF-8-BOM' ⎕NGET 'f1'
      e
UTF-8-NOBOM
      ⍝ a high surrogate that no low one follows stands for itself
      'u1' put16 ⎕UCS 55296 65 10
      (t e l)←⎕NGET 'u1'
      ⎕UCS t
55296 65 10
      'u2' put16 ⎕UCS 128512 10
      (t e l)←⎕NGET 'u2'
      ⎕UCS t
128512 10
      ⍝ lines narrow to the width they need
      'w1' put16 ⎕UCS 97 10 256 10 128512 10
      (t e l)←⎕NGET 'w1' 1
      ⎕DR¨t
80 160 320
      ⍝ decoding failures
      'c1' put 97 226 130 13
      'UTF-8' ⎕NGET 'c1'
TRANSLATION ERROR: Unable to decode the file
|      'UTF-8'⎕NGET'c1'
|             ∧
      ⎕DMX.Message
Unable to decode the file
      ⍝ a UTF-16 unit cut short by the end of the file
      'c3' put 255 254 97 0 13
      ⎕NGET 'c3'
TRANSLATION ERROR: Unable to decode the file
|      ⎕NGET'c3'
|      ∧
      'ASCII' ⎕NGET 'g3'
TRANSLATION ERROR: Unable to decode the file
|      'ASCII'⎕NGET'g3'
|             ∧
      ⎕DMX.Message
Unable to decode the file
      'Windows-1252' ⎕NGET 'c2'
FILE NAME ERROR: c2: Unable to open file ("No such file or directory")
|      'Windows-1252'⎕NGET'c2'
|                    ∧
      'c2' put 97 129 10
      'Windows-1252' ⎕NGET 'c2'
TRANSLATION ERROR: Unable to decode the file
|      'Windows-1252'⎕NGET'c2'
|                    ∧
      (t e l)←'Windows-1252' ⎕NGET 'g3'
      ⎕UCS t
233 65 10
      ⍝ files that are not there, and directories
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      ⎕NGET try 'nosuchfile'
22  nosuchfile: Unable to open file 
      ⎕NGET try '.'
19  .: Unable to open file 
      ⎕NGET try 'nodir/f1'
22  nodir/f1: Unable to open file 
      ⍝ the right argument
      ⎕NGET 1
DOMAIN ERROR: Right argument should be file name and optional flags
|      ⎕NGET 1
|      ∧
      ⎕DMX.Message
Right argument should be file name and optional flags
      ⎕NGET 'f1' 1 2
LENGTH ERROR: Right argument should be file name and optional flags
|      ⎕NGET'f1' 1 2
|      ∧
      ⎕DMX.Message
Right argument should be file name and optional flags
      ⎕NGET 2 1⍴'f1' 1
RANK ERROR: Right argument should be file name and optional flags
|      ⎕NGET 2 1⍴'f1' 1
|      ∧
      ⎕NGET ''
DOMAIN ERROR: Invalid file name
|      ⎕NGET''
|      ∧
      ⎕DMX.Message
Invalid file name
      ⎕NGET 'f1' 'x'
DOMAIN ERROR: Right argument should be file name and optional flags
|      ⎕NGET'f1' 'x'
|      ∧
      ⎕NGET 300⍴'x'
LIMIT ERROR: Name too long
|      ⎕NGET 300⍴'x'
|      ∧
      ⎕DMX.Message
Name too long
      ⎕NGET 'f1',(⎕UCS 0),'x'
DOMAIN ERROR: Invalid file name
|      ⎕NGET'f1',(⎕UCS 0),'x'
|      ∧
      ⎕DMX.Message
Invalid file name
      ⍝ encoding arguments
      'utf-8' ⎕NGET 'f1'
DOMAIN ERROR: Invalid file encoding type
|      'utf-8'⎕NGET'f1'
|             ∧
      ⎕DMX.Message
Invalid file encoding type
      (2 2⍴'UTF8') ⎕NGET 'f1'
RANK ERROR: Invalid file encoding type
|      (2 2⍴'UTF8')⎕NGET'f1'
|                  ∧
      ⎕DMX.Message
Invalid file encoding type
      (t e l)←'UTF8' ⎕NGET 'f1'
      e
UTF-8-NOBOM
      (t e l)←'ANSI' ⎕NGET 'f1'
      e
Windows-1252
      (t e l)←'' ⎕NGET 'f1'
      e
UTF-8-NOBOM
      ⍝ user tables: checked before they are installed
      (65,255⍴¯1) ⎕NGET 'f1'
TRANSLATION ERROR: Unable to decode the file
|      (65,255⍴¯1)⎕NGET'f1'
|                 ∧
      (t e l)←(65,65,254⍴¯1) ⎕NGET 'f1'
DOMAIN ERROR: Invalid file encoding definition (contains duplicate Unicode codepoints)
|      (t e l)←(65,65,254⍴¯1)⎕NGET'f1'
|                            ∧
      ⎕DMX.Message
Invalid file encoding definition (contains duplicate Unicode codepoints)
      (t e l)←(1114112,255⍴¯1) ⎕NGET 'f1'
DOMAIN ERROR: Invalid file encoding definition (contains an invalid Unicode codepoint)
|      (t e l)←(1114112,255⍴¯1)⎕NGET'f1'
|                              ∧
      ⎕DMX.Message
Invalid file encoding definition (contains an invalid Unicode codepoint)
      (t e l)←(0.5,255⍴¯1) ⎕NGET 'f1'
DOMAIN ERROR: Invalid file encoding definition
|      (t e l)←(0.5,255⍴¯1)⎕NGET'f1'
|                          ∧
      ⎕DMX.Message
Invalid file encoding definition
      (t e l)←(255⍴¯1) ⎕NGET 'f1'
LENGTH ERROR: Invalid file encoding definition
|      (t e l)←(255⍴¯1)⎕NGET'f1'
|                      ∧
      ⎕DMX.Message
Invalid file encoding definition
      (t e l)←(2 128⍴¯1) ⎕NGET 'f1'
RANK ERROR: Invalid file encoding definition
|      (t e l)←(2 128⍴¯1)⎕NGET'f1'
|                        ∧
      ⎕DMX.Message
Invalid file encoding definition
      tab←256⍴¯1 ⋄ tab[1+97 98 10]←120 121 10
      (t e l)←tab ⎕NGET 'f2'
      t
x
 
 
      e≡tab
1
      ⍝ ContentType changes nothing in reading
      (t e l)←(⎕NGET⍠'ContentType' 'APLCode') 'f1'
      ⎕UCS t
97 10 98 10
      (⎕NGET⍠'ContentType' 'Other') 'f1'
DOMAIN ERROR: Invalid use of variant: 'Other': invalid value
|      (⎕NGET⍠'ContentType' 'Other')'f1'
|      ∧
      ⎕DMX.Message
Invalid use of variant: 'Other': invalid value
      (⎕NGET⍠'ContentType' 1) 'f1'
DOMAIN ERROR: Invalid use of variant: bad option value
|      (⎕NGET⍠'ContentType' 1)'f1'
|      ∧
      ⎕DMX.Message
Invalid use of variant: bad option value
