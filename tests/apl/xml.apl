#! -q
      ⎕PW←200
      CR←⎕UCS 13 ⋄ LF←⎕UCS 10
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      try2←{0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      ⍝ import: one row per element, text run, comment, instruction, declaration
      z←⎕XML '<a>x</a>'
      ⍴z
1 5
      z[1;1 2 3 5]
0  a  x  5
      ⍴⊃z[1;4]
0 2
      ⍝ mixed content: the text beside a child moves into rows of its own
      z←⎕XML '<a>x<b/>y</a>'
      z[;5]
7 4 1 4
      z[;1 2 3]
0  a    
1     x 
1  b    
1     y 
      ⎕XML '<a><b>x</b><c/></a>'
0  a         3
1  b  x      5
1  c         1
      ⍝ references
      (⎕XML '<a>&lt;&amp;&#65;&#x42;&quot;&apos;&gt;</a>')[1;3]
 <&AB"'> 
      (⎕XML '<a>&bogus;</a>')[1;3]
 ? 
      ⎕UCS ⊃(('unknown-entity' 'preserve') ⎕XML '<a>&bogus;</a>')[1;3]
27 98 111 103 117 115 59
      ⎕XML try '<a>&#0;</a>'
11  Invalid character from character reference at character 7 (line 1, column 7) 
      ⎕XML try '<a>&#12a;</a>'
11  Unterminated character reference at character 8 (line 1, column 8) 
      ⎕XML try '<a>&#;</a>'
11  Invalid character reference at character 6 (line 1, column 6) 
      ⎕XML try '<a>& x;</a>'
11  Invalid entity reference at character 5 (line 1, column 5) 
      ⍝ white space: strip (the default), trim, preserve, and xml:space
      (⎕XML '<a>  two   words  </a>')[1;3]
 two words 
      (('whitespace' 'trim') ⎕XML '<a>  two   words  </a>')[1;3]
 two   words 
      ((⎕XML⍠'Whitespace' 'Trim') '<a>  two   words  </a>')[1;3]
 two   words 
      (('whitespace' 'preserve') ⎕XML '<a>  two   words  </a>')[1;3]
   two   words   
      ⍴⎕XML '<a> <b/> </a>'
2 5
      (('whitespace' 'preserve') ⎕XML '<a> <b/> </a>')[;5]
7 4 1 4
      (⎕XML '<a xml:space="preserve"> x </a>')[1;3]
  x  
      ⎕XML try '<a xml:space="other"/>'
11  Invalid character in attribute value at character 20 (line 1, column 20) 
      ⍝ a line end CR LF in data is one newline character
      ⎕UCS ⊃(('whitespace' 'preserve') ⎕XML '<a>x',CR,LF,'y</a>')[1;3]
120 13 121
      ⎕UCS ⊃(('whitespace' 'preserve') ⎕XML '<a>x',LF,'y</a>')[1;3]
120 13 121
      ⍝ markup: stripped by default, rows with markup preserve
      ⍴⎕XML '<?xml version="1.0"?><!DOCTYPE x><a><!-- note --></a>'
1 5
      ('markup' 'preserve') ⎕XML '<?xml version=''1.0''?><!DOCTYPE x [<!ENTITY e "<>">]><a><!-- note --></a>'
0  ?xml version='1.0'?                  32
0  !DOCTYPE x [<!ENTITY e "<>">]         8
0  a                                    17
1  !-- note --                          16
      ⍝ CDATA and attributes
      (⎕XML '<a><![CDATA[<&>]]></a>')[1;3]
 <&> 
      z←⎕XML '<a x="1" y=''2''>t</a>'
      z[1;1 2 3 5]
0  a  t  5
      ⊃z[1;4]
 x  1 
 y  2 
      ⍝ errors carry their place
      ⎕XML try '<a><b></a>'
11  Tag mismatch at character 10 (line 1, column 10); expected </b> 
      ⎕XML try '<a></b>'
11  Tag mismatch at character 7 (line 1, column 7); expected </a> 
      ⎕XML try '</a>'
11  Tag mismatch at character 4 (line 1, column 4); none expected 
      ⎕XML try '<a>'
11  Tag imbalance at end of text; expected </a> 
      ⎕XML try '<a><b><c>'
11  Tag imbalance at end of text; expected </c> and 2 further closing tags 
      ⎕XML try 'x'
11  Orphaned data at start of text 
      ⎕XML try '<a/>x'
11  Orphaned data at character 5 (line 1, column 5) 
      ⎕XML try '<a>',LF,'<b x=1/></a>'
11  Quote expected at start of attribute value at character 10 (line 2, column 6) 
      ⎕XML try '<a x/>'
11  '=' expected at character 5 (line 1, column 5) 
      ⎕XML try '<a x="<"/>'
11  '<' not allowed in attribute value at character 7 (line 1, column 7) 
      ⎕XML try '<a x="1'
11  Unterminated attribute value at end of text 
      ⎕XML try '<a><!-- a -- b --></a>'
11  Invalid '--' in comment at character 13 (line 1, column 13) 
      ⎕XML try '<a><!-- a'
11  Unterminated comment 
      ⎕XML try '<a><![CDATA[x'
11  Unterminated <![CDATA[ 
      ⎕XML try '<!DOCTYPE x'
11  Unterminated markup at end of text 
      ⎕XML try '<?pi x'
11  Unterminated processing instruction at end of text 
      ⎕XML try '<a>]]></a>'
11  Invalid ']]>' at character 6 (line 1, column 6) 
      ⎕XML try '<1/>'
11  Invalid tag name at character 2 (line 1, column 2) 
      ⎕XML try '<a b="1"c/>'
11  '=' expected at character 10 (line 1, column 10) 
      ⎕XML try '<a =""/>'
11  Attribute, '>' or '/>' expected at character 4 (line 1, column 4) 
      ⎕XML try '<a/ >'
11  '>' expected at character 4 (line 1, column 4) 
      ⎕XML try '<a>',(⎕UCS 1),'</a>'
11  Invalid character at character 4 (line 1, column 4) 
      ⍝ the empty document
      ⍴⎕XML ''
0 5
      ⊃⎕XML ''

      ⍝ options: the left argument and ⍠
      ('markup' 'trim') ⎕XML try2 '<a/>'
11  Invalid option value 
      ('mark' 'strip') ⎕XML try2 '<a/>'
11  Invalid option name 
      'markup' ⎕XML try2 '<a/>'
11  Invalid left argument 
      ('markup' 'strip' 'x') ⎕XML try2 '<a/>'
11  Invalid left argument 
      (('markup' 'preserve')('whitespace' 'preserve')) ⎕XML '<a> <!--c--></a>'
0  a              21
1                  4
1  !--c--         16
      (⎕XML⍠'Whitespace' 'trim') try '<a/>'
11  Invalid use of variant: 'trim': invalid value 
      ⍝ export: indented lines under strip, one line under preserve
      t←⎕XML 2 3⍴0 'a' '' 1 'b' 'x'
      t≡'<a>',CR,'  <b>x</b>',CR,'</a>'
1
      ('whitespace' 'preserve') ⎕XML 2 3⍴0 'a' '' 1 'b' 'x'
<a><b>x</b></a>
      ⎕XML 0 'a' 'x' (0 2⍴⊂'') 5
<a>x</a>
      ⎕XML 1 3⍴0 'c' ''
<c></c>
      ⎕XML 1 3⍴0 'a' 3.5
<a>3.5</a>
      ⎕XML 1 4⍴0 'a' 'q"<&>' (1 2⍴'k' 'v"<&')
<a k="v&quot;&lt;&amp;">q"&lt;&amp;&gt;</a>
      ⎕XML 1 4⍴0 'a' '' (2 2⍴'k' 1.5 'm' 'n')
<a k="1.5" m="n"></a>
      ⍝ long data wraps at a blank once the column reaches 70
      t←⎕XML 2 3⍴0 'a' '' 1 'b' (150⍴'word ')
      ≢¨(t≠CR)⊆t
3 74 71 15 4
      8↑¨(t≠CR)⊆t
 <a>         <b>wor    word w    word w  </a>     
      ⍝ indentation stops at 60 blanks
      m←35 3⍴0 'a' '' ⋄ m[;1]←(⍳35)-1
      t←⎕XML m
      ⌈/≢¨(t≠CR)⊆t
67
      ⍝ markup rows come back, and a kept unknown entity
      x←('markup' 'preserve')('unknown-entity' 'preserve') ⎕XML '<a>&bogus;<?pi x?><!--c--></a>'
      x[;5]
53 4 32 16
      ('unknown-entity' 'preserve') ⎕XML x
<a>
  &bogus;
  <?pi x?>
  <!--c-->
</a>
      ⎕XML try x
11  Invalid character in data in row 2 
      ⍝ export errors carry the row
      ⎕XML try 2 3⍴0 'a' '' 2 'b' ''
11  Level increment must be no greater than 1 in row 2 
      ⎕XML try 1 3⍴1 'a' ''
11  Outer level must be 0 in row 1 
      ⎕XML try 1 3⍴¯1 'a' ''
11  Level must be a non-negative value in row 1 
      ⎕XML try 1 3⍴'x' 'a' ''
11  Numeric value expected in level column in row 1 
      ⎕XML try 1 3⍴0 1 ''
11  Character vector expected in tag column in row 1 
      ⎕XML try 1 3⍴0 '1a' ''
11  Invalid tag name in row 1 
      ⎕XML try 1 3⍴0 'a' (1 2)
11  Numeric scalar or character vector expected in data column in row 1 
      ⎕XML try 1 3⍴0 '' 'x'
11  Orphaned data in row 1 
      ⎕XML try 1 4⍴0 '' '' (1 2⍴'k' 'v')
11  Attribute list but no tag in row 1 
      ⎕XML try 1 4⍴0 'a' '' (1 3⍴'k' 'v' 'w')
11  Attribute list should have two columns in row 1 
      ⎕XML try 1 4⍴0 'a' '' (1 2⍴'' 'v')
11  Zero-length attribute name in row 1 
      ⎕XML try 1 4⍴0 'a' '' (1 2⍴'1k' 'v')
11  Invalid attribute name in row 1 
      ⎕XML try 1 4⍴0 'a' '' (1 2⍴'xml:space' 'x')
11  Invalid xml:space attribute value in row 1 
      ⎕XML try 1 4⍴0 'a' '' (1 2⍴'k' (1 2))
11  Numeric scalar or character vector expected for attribute value in row 1 
      ⎕XML try 1 5⍴0 'a' '' (0 2⍴⊂'') 'x'
11  Numeric value expected in type column in row 1 
      ⎕XML try 1 3⍴0 'a' (⎕UCS 1)
11  Invalid character in data in row 1 
      ⎕XML try 1 2⍴0 'a'
11  Array has invalid number of columns 
      ⎕XML try 2 2 3⍴0
11  Invalid right argument 
      ⎕XML try 2 3⍴0
11  Invalid right argument 
      ⍝ xml:space on export keeps the element's blanks
      ⎕XML 1 4⍴0 'a' ' x  y ' (1 2⍴'xml:space' 'preserve')
<a xml:space="preserve"> x  y </a>
