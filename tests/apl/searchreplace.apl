#! -q
      ⎕PW←200
      LF←⎕UCS 10 ⋄ CR←⎕UCS 13
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      'a' ⎕R 'b' ⊢'aXa'
bXb
      r←'a' ⎕R 'b' ⊢'a',CR,LF,'a' ⋄ r≡'b',CR,LF,'b'
1
      ('a' ⎕R 'b' ⍠ 'ResultText' 'Nested') 'a',CR,LF,'a'
 b  b 
      '(\w+) (\w+)' ⎕R '\2 \1' ⊢'hello world'
world hello
      'x*' ⎕R '-' ⊢'abc'
-a-b-c-
      'ab' 'abc' ⎕R (,'X')(,'Y') ⊢'abcd'
Xcd
      ('ab' 'abc' ⎕R (,'X')(,'Y') ⍠ 'Optimise' 0) 'abcd'
Xcd
      'ab' ⎕S 0 1 ⊢'xaby'
 1 2 
      ('(?<y>\d+)-(?<m>\d+)' ⎕S {⍵.Names ⍵.Offsets ⍵.Lengths}) '2024-05'
     y  m   0 0 5  7 4 2  
      'a' ⎕R {⍵.Match,⍵.Match} ⊢'xay'
xaay
      'a' ⎕R {'a' ⎕R 'c'⊢⍵.Match} ⊢'xa'
xc
      'a' ⎕S {÷0} try 'a'
11  Divide by zero 
      'a' ⎕S {} try 'a'
6  Transformation function should return a value 
      'a' ⎕R {2 2⍴'a'} try 'a'
4  Transformation function should return a character vector 
      'a' ⎕S {42} ⊢'aa'
42 42
      'a' ⎕S {⍵.(ReplaceMode TextOnly PatternNum BlockNum Block Match)} ⊢'xa' 'ab'
 0 0 0 0  xa  a   0 0 0 1  ab  a  
      'a' ⎕R {⍕⍵.BlockNum} ⊢'a' 'ba'
 0  b1 
      'a' ⎕R {1} try 'a'
11  Transformation function should return a character vector 
      'x' 'a(b' ⎕R '' try 'a'
11  Regular expression 1 (indexed from 0), offset 3: missing ) 
      'a' ⎕R '\(64)' try 'a'
11  Subpattern reference out of range in transformation string 
      'a' ⎕R '\(1a)' try 'a'
11  Invalid numeric in transformation string 
      'a' ⎕R '\<>' try 'a'
11  Name expected between '<' and '>' in transformation string 
      'a' ⎕R '\x{110000}' try 'a'
11  Invalid hexadecimal codepoint 
      'a' ⎕R '\x41' try 'a'
11  Invalid escape sequence in transformation string 
      'a' ⎕R 'x\' try 'a'
11  Unterminated sequence in transformation string 
      ('a' ⎕R 'b' ⍠ 2) try 'a'
11  Option 'IC (implied)': invalid value 
      ('a' ⎕R 'b' ⍠ 'OM' 1) try 'a'
11  Option 'OM': only allowed with search 
      ('a' ⎕S 0 ⍠ 'ResultText' 'Nested') try 'a'
11  Option 'ResultText': only allowed with replace 
      ('a' ⎕R 'b' ⍠ 'DotAll' 1) try 'a'
11  Option 'DotAll': not allowed in line mode 
      try2←{0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      5 ('a' ⎕R 'b') try2 'a'
18  Output stream not tied 
      ¯5 ('a' ⎕R 'b') try2 'a'
18  Output stream not tied 
      'x' ('a' ⎕R 'b') try2 'a'
11  Invalid output destination 
      ('a' ⎕R 'b') try 5
18  Input stream not tied 
      ('a' ⎕R 'b') try 2 2⍴'a'
11  Invalid input source 
      ('a' ⎕R 'b') try ⊂2 2⍴'a'
4  Invalid input source 
      ('a' ⎕R 1) try 'a'
11  Invalid transformation format 
      ('a' ⎕S 4) try 'a'
11  Invalid transformation format 
      ('a' ⎕S (1 1⍴0)) try 'a'
4  Invalid transformation format 
      ('a' 'b' 'c' ⎕R (,'x')(,'y')) try 'abc'
5  Invalid transformation format 
      ((2 2⍴'ab') ⎕R 'x') try 'a'
4  Invalid regular expression format 
      ((⊂'ab') ⎕R 'x') try 'a'
4  Invalid regular expression format 
      ('a' ⎕R 'x' ⍠ 'Mode' 'X') try 'a'
11  Option 'Mode': invalid value 
      ('a' ⎕R 'x' ⍠ 'Mode' 1) try 'a'
11  Option 'Mode': invalid value 
      ('a' ⎕R 'x' ⍠ 'Colour' 1) try 'a'
11  Invalid use of variant: 'Colour': invalid option 
      ('a.c' ⎕R 'b' ⍠ 'Optimise' 2) try 'abc'
11  Cannot optimise: regex in search pattern 
      'a' ⎕R '\x{41}&\&%' ⊢'xay'
xAa&xayy
      (,'b')(,'a') ⎕S 3 ⊢'ab'
1 0
      (,'b')(,'a') ⎕S 0 3 ⊢'ab'
 0 1  1 0 
      ('aa' ⎕S 0 ⍠ 'OM' 1) 'aaaa'
0 1 2
      'aa' ⎕S 0 ⊢'aaaa'
0 2
      ('a' ⎕R 'X' ⍠ 'ML' 2) 'aaa'
XXa
      ('a' ⎕R 'X' ⍠ 'ML' ¯2) 'aaa'
aXa
      ('A' ⎕R 'x' ⍠ 'IC' 1) 'aA'
xx
      ('A' ⎕R 'x' ⍠ 1) 'aA'
xx
      'a(b)?' ⎕R '\1' ⊢'ab'
b
      'a(b)?' ⎕R '\1' try 'a'
11  Subpattern reference out of range in transformation string 
      'a(b)?(c)?' ⎕S {⍵.Offsets ⍵.Lengths} ⊢'ac'
  0 ¯1 1  2 ¯1 1  
      'a' ⎕S 0 2 ⊢'a' 'ba'
 0 0  1 1 
      '^' ⎕R '>' ⊢'ab' 'cd'
 >ab  >cd 
      ('a.b' ⎕S 0 ⍠ 'Mode' 'D' ⍠ 'DotAll' 1) 'a',LF,'b'
0
      '\d' ⎕R '#' ⊢'a1b22'
a#b##
      (⎕UCS 0) ⎕S 0 ⊢'a',(⎕UCS 0),'b'
1
      'a' ⎕S '&!' ⊢'banana'
 a!  a!  a! 
      ('a' ⎕S 0) ''

      ⍴('a' ⎕S 0) ''
0
      ('a' ⎕R 'b') ''

      ('a' ⎕R 'b') (,'a') '' 'ba'
 b    bb 
      ⎕UCS ('x' ⎕R 'y' ⍠ 'EOL' 'LF' ⍠ 'NEOL' 1 ⍠ 'ResultText' 'Simple') (,'a')(,'b')
97 10 98 10
      ⎕UCS ('x' ⎕R 'y' ⍠ 'ResultText' 'Simple') (,'a')(,'b')
97 13 10 98 13 10
      ⎕UCS ('x' ⎕R 'y' ⍠ 'ResultText' 'Simple' ⍠ 'Mode' 'D') (,'a')(,'b')
97 13 10 98
      ('(?m)^b' ⎕S 0 2 ⍠ 'Mode' 'D') (,'a')(,'b')
 3 0 
      ('^b' ⎕S 0 2 ⍠ 'Mode' 'D') (,'a')(,'b')

      ('^b' ⎕S 0 2 ⍠ 'Mode' 'M') (,'a')(,'b')
 3 0 
      ('a+' ⎕S '&' ⍠ 'Greedy' 0) 'aaa'
 a  a  a 
      ('\w' ⎕S 0 ⍠ 'UCP' 1) 'é'
0
      ('\w' ⎕S 0) 'é'

      'é' ⎕S 0 1 ⊢'aébé'
 1 1  3 1 
      ⍝ case in transformation strings
      '\w+' ⎕R '\u&' ⊢'abc déf'
ABC DéF
      '(?<x>\w+)' ⎕R '\l<x>!' ⊢'ABC'
abc!
      '(\w)(\w*)' ⎕R '\u1\2' ⊢'hello world'
Hello World
      '\w+' ⎕R '\u%' ⊢'ab'
AB
      'a' ⎕R '\u\u&' try 'a'
\uA
      'a' ⎕R '\uu&' try 'a'
11  Invalid escape sequence in transformation string 
      'a' ⎕R '\ul&' try 'a'
11  Invalid escape sequence in transformation string 
      'a' ⎕R '\u' try 'a'
11  Unterminated sequence in transformation string 
      'a' ⎕R '\u\\&' ⊢'a'
\&
      ⍝ interrupts are polled, nothing else stops a long search
      d←(2*20)⍴(63⍴'abcdefgh'),'X'
      ⍴('X' ⎕S 0 ⍠ 'Mode' 'D') d
16384
      ⍝ backtracking deeper than the machine stack allows is a LIMIT ERROR, not a crash
      '(a|b)*c' ⎕S 0 try 800000⍴'ab'
10  PCRE library fatal code -21 
      '(a|b)*c' ⎕R 'x' try 800000⍴'ab'
10  PCRE library fatal code -21 
      '(a|b)*c' ⎕S 0 ⊢(200⍴'ab'),'c'
0
