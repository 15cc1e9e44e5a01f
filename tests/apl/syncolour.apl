#! -q
      ⍝ 201: the colour classes, one row each: category, class, name, element.
      ⍴201⌶⍬
207 4
      (201⌶⍬)[1 2 28 55 66 71 99;]
 Global token         0  MINI_NULL         129
 Global token         1  MINI_COMMENT      137
 Local token         27  MINI_NULL         129
 Custom              54  SCOL_DFN_NAME     142
 Custom              65  SCOL_LAMP         149
 Custom              72  SCOL_JSON_NUMBER  136
 Control structure  146  {                 132
      (201⌶⍬)[100 139 140 207;]
 Control structure             147  :               138
 Control structure             186  :EndDisposable  138
 Mismatched control structure  187  :If             129
 Mismatched control structure  254  :EndDisposable  129
      ⍝ 200: the class of every character, a vector per line; line 1 is the header.
      200⌶'r←f x' 'r←x+1'
 34 19 21 3 34  34 19 34 19 5 
      200⌶'f' '⍝ x'
 21  65 1 1 
      200⌶'f' '(1 2'
 21  255 5 5 5 
      200⌶'f' '1 2)'
 21  5 5 5 255 
      200⌶'f' '''(1'' 2' 'a[1;(2]'
 21  4 4 4 4 3 5  7 19 5 19 255 5 19 
      200⌶'f' 'L:x'
 21  6 6 7 
      200⌶'f' 'x⊃¨⊂y' '⎕IO←0' '⎕FOO'
 21  7 23 23 23 7  14 14 14 19 5  15 15 15 15 
      ⍝ locals on the header and ;-lines after it, not after code
      200⌶'r←a f b;X' ';Y' 'X Y Z' ';Z'
 34 19 34 3 21 3 34 19 34  19 34  34 3 34 3 7  255 255 
      200⌶'r←a f b;X' 'y←1' ';Z'
 34 19 34 3 21 3 34 19 34  7 19 5  255 255 
      ⍝ names inside a dfn
      200⌶'f' 'z←{a b' 'a:⍵' 'c}'
 21  7 19 146 54 3 54  54 147 10  54 149 
      ⍝ control structures: a missing :EndIf marks the :If mismatched
      200⌶'f' ':If x' 'y'
 21  187 187 187 3 7  7 
      200⌶'f' ':If x' 'y' ':EndIf'
 21  119 119 119 3 7  7  124 124 124 124 124 124 
      200⌶'f' ':If a' ':ElseIf b' ':Else' ':EndIf' ':EndWhile'
 21  119 119 119 3 7  122 122 122 122 122 122 122 3 7  123 123 123 123 123  
|      124 124 124 124 124 124  194 194 194 194 194 194 194 194 194 
      ⍝ session lines (edit kind 2048): commands, unmatched braces, no labels
      200⌶(,⊂')load ws')2048
 58 58 58 58 58 58 58 58 
      200⌶(')load ws ⍝ n' ']cmd a' 'L:x' '{⍵')2048
 58 58 58 58 58 58 58 58 58 65 1 1  59 59 59 59 59 59  7 26 7  255 10 
      ⍝ class scripts (edit kind 512)
      ⎕PW←200 ⋄ c←{⍪200⌶⍵ 512}
      c ':Class Foo: Bar, IBaz' '∇ r←f x;y' ':Access Public Shared' ':Access Bogus' '∇' ':EndClass'
 169 169 169 169 169 169 3 61 61 61 60 3 7 7 7 60 3 7 7 7 7          
 180 3 34 19 21 3 34 19 34                                           
 162 162 162 162 162 162 162 3 60 60 60 60 60 60 3 60 60 60 60 60 60 
 162 162 162 162 162 162 162 3 255 255 255 255 255                   
 180                                                                 
 170 170 170 170 170 170 170 170 170                                 
      c ':Class A' '∇ make' ':Implements Constructor :Base 1 2' '∇' ':Field Public n←3' ':EndClass'
 169 169 169 169 169 169 3 61                                                                            
 180 3 21 21 21 21                                                                                       
 163 163 163 163 163 163 163 163 163 163 163 3 60 60 60 60 60 60 60 60 60 60 60 3 60 60 60 60 60 3 5 5 5 
 180                                                                                                     
 179 179 179 179 179 179 3 60 60 60 60 60 60 3 61 19 5                                                   
 170 170 170 170 170 170 170 170 170                                                                     
      c ':Class A' ':Section Tools' ':EndSection' ':EndClass'
 169 169 169 169 169 169 3 61                
 183 183 183 183 183 183 183 183 1 1 1 1 1 1 
 184 184 184 184 184 184 184 184 184 184 184 
 170 170 170 170 170 170 170 170 170         
      ⎕PW←80
      ⍝ in a GUI object's namespace: properties, events and on with an event
      'N'⎕WC'NameSpace'
      N.(200⌶'f' 'Caption onSelect Select onFoo x')
 21  55 55 55 55 55 55 55 3 56 56 56 56 56 56 56 56 3 57 57 57 57 57 57 3 7 7 7 
|      7 7 3 7 
      200⌶'f' 'Caption'
 21  7 7 7 7 7 7 7 
      ⍝ no lines; errors
      ⍴200⌶⍬
0
      ⍴200⌶0⍴⊂''
0
      200⌶'ab' 'cd' 3
DOMAIN ERROR
|      200⌶'ab' 'cd' 3
|         ∧
      200⌶('ab' 3)2048
DOMAIN ERROR
|      200⌶('ab' 3)2048
|         ∧
      200⌶(,⊂'a')1E300
DOMAIN ERROR
|      200⌶(,⊂'a')1E300
|         ∧
      200⌶'abc'
DOMAIN ERROR
|      200⌶'abc'
|         ∧
      200⌶2 1⍴⊂'a'
RANK ERROR
|      200⌶2 1⍴⊂'a'
|         ∧
      ⍝ a character matrix is a matrix of one-character lines
      200⌶2 3⍴'abcdef'
RANK ERROR
|      200⌶2 3⍴'abcdef'
|         ∧
      200⌶'f' 1
RANK ERROR
|      200⌶'f' 1
|         ∧
      200⌶(2 1⍴⊂'ab')1
RANK ERROR
|      200⌶(2 1⍴⊂'ab')1
|         ∧
      200⌶⊂1 2
RANK ERROR
|      200⌶⊂1 2
|         ∧
      200⌶⊂'ab' 1
RANK ERROR
|      200⌶⊂'ab' 1
|         ∧
