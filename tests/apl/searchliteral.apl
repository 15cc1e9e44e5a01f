#! -q
      ⎕PW←200
      LF←⎕UCS 10 ⋄ CR←⎕UCS 13
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      ⍝ both paths give one result: shown once, or DIFFER
      same←{r←(⍺⍺ ⍠ 'Optimise' 2)⍵ ⋄ r≡(⍺⍺ ⍠ 'Optimise' 0)⍵:r ⋄ 'DIFFER'}
      'ab' 'abc' ⎕R (,'X')(,'Y') same 'abcd'
Xcd
      'abc' 'ab' ⎕R (,'X')(,'Y') same 'abcd'
Xd
      'aa' ⎕R 'x' same 'aaaaa'
xxa
      'a' ⎕R 'bb' same 'xay'
xbby
      'a' ⎕R '' same 'banana'
bnn
      'b' ⎕S 0 same 'ab',LF,'b'
1 0
      'b' 'ax' ⎕S 0 1 2 3 same 'ab',LF,'xax',CR,LF,'b'
 1 1 0 0  1 2 1 1  0 1 2 0 
      'b' 'c' ⎕S 'B' 'C' same 'abcb'
 BC 
      'b' ⎕S 'x' same 'abb'
 x  x 
      ⍝ values of one code, or scalars from a function, make a simple vector
      z←'b' ⎕S 0 ⊢'abb' ⋄ (≡z)(⎕DR z)z
1 83  1 2 
      z←('b' ⎕S 0 ⍠ 'Optimise' 0) 'abb' ⋄ (≡z)(⎕DR z)z
1 83  1 2 
      z←'b' ⎕S {≢⍵.Match} ⊢'abb' ⋄ (≡z)(⎕DR z)z
1 11  1 1 
      z←'b' ⎕S 0 1 ⊢'abb' ⋄ (≡z)z
2   1 1  2 1  
      ⍝ no match: codes and functions give an empty numeric vector, strings an empty text
      {(⍴⍵)(⎕DR ⍵)}¨('b' ⎕S 0 ⊢'a')(('b' ⎕S 0 ⍠'Optimise' 0) 'a')('b' ⎕S 0 1 ⊢'a')('b' ⎕S {⍵.Match} ⊢'a')
  0  83   0  83   0  83   0  83 
      {(⍴⍵)(⎕DR ⍵)}¨('b' ⎕S '&' ⊢'a')(('b' ⎕S '&' ⍠'Optimise' 0) 'a')
  0  80   0  80 
      ('aa' ⎕S 0 ⍠ 'OM' 1) same 'aaaa'
0 1 2
      ('ab' 'a' ⎕S 0 3 ⍠ 'OM' 1) same 'aab'
 0 1  1 0 
      r←'a' ⎕R 'bb' same 'a',CR,LF,'xa',LF ⋄ r≡'bb',CR,LF,'xbb',LF
1
      r←(,LF) ⎕R 'X' same 'a',LF ⋄ r≡'a',LF
1
      r←('b',LF,'c') ⎕R 'X' ⍠ 'Mode' 'D' same 'ab',LF,'cd' ⋄ r
aXd
      r←('b',LF,'c') ⎕R 'X' same 'ab',LF,'cd' ⋄ r≡'ab',LF,'cd'
1
      'a' ⎕R '⍺' same 'xay'
x⍺y
      '⍺' ⎕R 'a' same '⍺x⍺'
axa
      r←'⍺' ⎕R 'a' same '⍺x⍺' ⋄ ⎕DR r
80
      ⍝ the text is as wide as the input and the transformations used
      ⎕DR 'a' ⎕R '⍺' ⊢'xay'
160
      ⎕DR 'q' ⎕R '⍺' ⊢'xay'
80
      ⎕DR 'a' ⎕R (⎕UCS 128512) ⊢'xay'
320
      ⎕UCS 'a' ⎕R (⎕UCS 128512 66) ⊢'⍺a'
9082 128512 66
      'z' ⎕S 0 same 'abc'

      ⍴'z' ⎕S 0 same 'abc'
0
      ⍴'z' ⎕R 'y' same ''
0
      'a' ⎕R 'b' same 'a'
b
      ('a' ⎕R 'b' ⍠ 'DotAll' 1 ⍠ 'Mode' 'M') same 'xa'
xb
      ⍝ a table of patterns and texts: each call gives the same on both paths
      ps←(,'a')'ab' 'ba' 'aa'(,'b')('a' 'ab')('ab' 'a')('aa' 'a' 'b')
      ts←'' 'a' 'aaaa'('abba',LF,'baab')('ab',CR,LF,'ba',CR)('ba',(⎕UCS 133),'aab',LF,LF)
      eq←{((⍺⍺ ⍠ 'Optimise' 2)⍵)≡(⍺⍺ ⍠ 'Optimise' 0)⍵}
      ps∘.{(⍺ ⎕S 0 1 2 3 eq ⍵)∧(⍺ ⎕R 'xy' eq ⍵)∧(⍺ ⎕S 0 3 ⍠ 'OM' 1)eq ⍵}ts
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
      ps∘.{((⍺ ⎕S 0 1 3 ⍠ 'Mode' 'D')eq ⍵)∧(⍺ ⎕R '' ⍠ 'Mode' 'D')eq ⍵}ts
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
1 1 1 1 1 1
      ⍝ the reasons a call takes the general path
      lit←{(⍺⍺ ⍠ 'Optimise' 2) try ⍵}
      'a' ⎕R 'b' lit 'a' 'bc'
11  Cannot optimise: single character array input required 
      'a' ⎕R {'x'} lit 'a'
11  Cannot optimise: transformation is a function 
      ('a' ⎕R 'b' ⍠ 'IC' 1) lit 'A'
11  Cannot optimise: IC option is set 
      ('a' ⎕R 'b' ⍠ 'NEOL' 1) lit 'a'
11  Cannot optimise: NEOL option is set 
      ('a' ⎕S 0 ⍠ 'ML' 1) lit 'aa'
11  Cannot optimise: ML option is set 
      ('a' ⎕S 0 ⍠ 'ML' ¯1) lit 'aa'
11  Cannot optimise: ML option is set 
      1 ('a' ⎕R 'b' ⍠ 'Optimise' 2){0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}'a'
11  Cannot optimise: output is to file 
      ≡0⍴⊂'ab'
2
      (0⍴⊂'ab') ⎕R 'b' lit 'a'
11  Cannot optimise: zero search patterns 
      (0⍴⊂'ab') ⎕R 'b' try 'a'
a
      (17⍴⊂,'a') ⎕R 'b' lit 'a'
11  Cannot optimise: too many search patterns 
      (16⍴⊂,'a') ⎕R 'b' same 'ab'
bb
      'a' '' ⎕R 'b' lit 'a'
11  Cannot optimise: zero length search pattern 
      'a' 'b[' ⎕R 'b' lit 'a'
11  Cannot optimise: regex in search pattern 
      '\d' ⎕R 'b' lit 'a'
11  Cannot optimise: regex in search pattern 
      'a' ⎕S ⍬ lit 'a'
11  Cannot optimise: zero transformation codes 
      'a' ⎕S 0 1 2 3 0 lit 'a'
11  Cannot optimise: too many transformation codes 
      'a' ⎕R '&' lit 'a'
11  Cannot optimise: transformation string is not a simple literal 
      'a' ⎕R 'x' '\n' lit 'a'
11  Cannot optimise: transformation string is not a simple literal 
      'a' ⎕S '%' lit 'a'
11  Cannot optimise: transformation string is not a simple literal 
      ('a' ⎕R 'b' ⍠ 'ResultText' 'Nested') lit 'a'
11  Cannot optimise: Option ResultText is set 
      ⍝ Optimise 1 takes the general path for them, without error
      ('a.c' ⎕R 'X') 'abc'
X
      ('a' ⎕R 'b' ⍠ 'IC' 1) 'xA'
xb
      ('a' ⎕R 'b' ⍠ 'ResultText' 'Nested') 'a'
 b 
      ⍝ operand errors whatever the path
      'a' 5 ⎕R 'b' lit 'a'
11  Invalid regular expression format 
      ('a' 5 ⎕R 'b' ⍠ 'Optimise' 0) try 'a'
11  Invalid regular expression format 
      (2 1⍴'ab') ⎕R 'b' lit 'a'
4  Invalid regular expression format 
      'a' ⎕R (⊂'xy') try 'a'
4  Invalid transformation format 
      ('a' ⎕R (⊂'xy') ⍠ 'Optimise' 0) try 'a'
4  Invalid transformation format 
      (,'a')(,'b') ⎕R (,'x')(,'y')(,'z') lit 'a'
5  Invalid transformation format 
      'a' ⎕R 1 lit 'a'
11  Invalid transformation format 
      'a' ⎕S 4 lit 'a'
11  Invalid transformation format 
      ('a' ⎕S 0 ⍠ 'Optimise' 3) try 'a'
11  Option 'Optimise': invalid value 
      ⍝ a long text: every line searched
      t←∊1000⍴⊂'the cat sat',LF
      ⍴'at' ⎕S 0 same t
2000
      ⍴'at' ⎕R 'og' same t
12000
      ⍝ one code's values come out as narrow as their largest value, on both paths:
      ⍝ same result, ⎕DR, largest value, count (boundaries of the 1- and 2-byte types)
      codes←{o←(⍺⍺ ⍠ 'Optimise' 0)⍵ ⋄ l←(⍺⍺ ⍠ 'Optimise' 2)⍵ ⋄ (o≡l)(⎕DR l)(⌈/l)(≢l)}
      t←'bb' 'b',{(⍵⍴'a'),'b'}¨127 128 32767 32768
      ↑('b' ⎕S 0)codes¨t
1  11     1 2
1  83     0 1
1  83   127 1
1 163   128 1
1 163 32767 1
1 323 32768 1
      ↑('b' ⎕S 1)codes¨t
1 11 1 2
1 83 1 1
1 83 1 1
1 83 1 1
1 83 1 1
1 83 1 1
      ↑((,¨'ab')⎕S 3)codes¨t
1 11 1     2
1 83 1     1
1 11 1   128
1 11 1   129
1 11 1 32768
1 11 1 32769
      ↑('ab' 'a' ⎕S 0 ⍠ 'OM' 1)codes¨2↓t
1  83   126   127
1  83   127   128
1 163 32766 32767
1 163 32767 32768
