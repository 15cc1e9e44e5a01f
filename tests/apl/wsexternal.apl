#! -q
#in a fresh directory
      ⍝ an external workspace: an image of kind 25 whose heap begins at slot×2*40 plus 4096
      a←⍳5 ⋄ b←'text' ⋄ n←⎕NS '' ⋄ n.x←2 2⍴⍳4 ⋄ ⎕FX 'r←f x' 'r←x+a'
f
      8667⌶3 'one'
      t←'one.vwx' ⎕NTIE 0
      ⎕NREAD t 83 8 0
¯86 25 17 16 17 1 ¯23 ¯92
      (⎕NREAD t 83 8 8)≡0 16 0 0 0 3 0 0
1
      ⎕NUNTIE t
      ⍝ never written over: the file stays as it was
      sz←{t←⍵ ⎕NTIE 0 ⋄ r←⎕NSIZE t ⋄ r⊣⎕NUNTIE t}
      s←sz 'one.vwx'
      8667⌶3 'one'
DOMAIN ERROR: External workspace already exists
|      8667⌶3 'one'
|          ∧
      s≡sz 'one.vwx'
1
      ⍝ a name with an extension is taken as it is; the workspace is unchanged
      8667⌶8 'eight.ext'
      ⎕NEXISTS 'eight.ext' 'eight.ext.vwx'
1 0
      a b n.x (f 1) (⎕NL 2 3 9)
 1 2 3 4 5  text  1 2  2 3 4 5 6  a  
|                  3 4             b  
|                                  f  
|                                  n  
|                                  s  
|                                  sz 
|                                  t  
      ⍝ some names only: a vector of names or a matrix, blanks around them dropped
      (' a ' 'f  ')(8667⌶)4 'two'
      (2 3⍴'a  f  ')(8667⌶)5 'three'
      ⎕NEXISTS 'two.vwx' 'three.vwx'
1 1
      ⍝ the right argument: a slot from 1 to 8 and a file name
      8667⌶3
RANK ERROR: Right argument should be a slot identifier and a file name
|      8667⌶3
|          ∧
      8667⌶3 'a' 'b'
LENGTH ERROR: Right argument should be a slot identifier and a file name
|      8667⌶3 'a' 'b'
|          ∧
      8667⌶(1 2)'x.vwx'
LENGTH ERROR: Right argument should be a slot identifier and a file name
|      8667⌶(1 2)'x.vwx'
|          ∧
      8667⌶¨(0 'x.vwx')(9 'x.vwx')(1.5 'x.vwx')('1' 'x.vwx')
DOMAIN ERROR: Right argument should be a slot identifier and a file name
|      8667⌶¨(0 'x.vwx')(9 'x.vwx')(1.5 'x.vwx')('1' 'x.vwx')
|          ∧
      8667⌶1 'x'
RANK ERROR: Filename should be a vector
|      8667⌶1 'x'
|          ∧
      8667⌶1(2 2⍴'abcd')
RANK ERROR: Filename should be a vector
|      8667⌶1(2 2⍴'abcd')
|          ∧
      8667⌶1(261⍴'x')
LENGTH ERROR: File name is too long
|      8667⌶1(261⍴'x')
|          ∧
      8667⌶1(257⍴'x')
LENGTH ERROR: File name is too long
|      8667⌶1(257⍴'x')
|          ∧
      8667⌶1('x',⎕UCS 0)
DOMAIN ERROR: Filename should be a vector
|      8667⌶1('x',⎕UCS 0)
|          ∧
      ⎕NEXISTS 'x' 'x.vwx'
0 0
      ⍝ the names: each a simple character vector, one name without blanks, with a value
      ('a' 'nope')(8667⌶)4 'xx'
RANK ERROR: List of names can be a vector of vectors or a matrix
|      ('a' 'nope')(8667⌶)4 'xx'
|                  ∧
      ('aa' 'nope')(8667⌶)4 'xx'
VALUE ERROR: List of names contains invalid name
|      ('aa' 'nope')(8667⌶)4 'xx'
|                   ∧
      (,¨'a' 'nope')(8667⌶)4 'xx'
VALUE ERROR: List of names contains invalid name
|      (,¨'a' 'nope')(8667⌶)4 'xx'
|                    ∧
      'ab'(8667⌶)4 'xx'
DOMAIN ERROR: List of names can be a vector of vectors or a matrix
|      'ab'(8667⌶)4 'xx'
|          ∧
      (1 2)(8667⌶)4 'xx'
DOMAIN ERROR: List of names can be a vector of vectors or a matrix
|      (1 2)(8667⌶)4 'xx'
|           ∧
      (2 2 2⍴'ab')(8667⌶)4 'xx'
RANK ERROR: List of names can be a vector of vectors or a matrix
|      (2 2 2⍴'ab')(8667⌶)4 'xx'
|                  ∧
      ((,'a')(1 2))(8667⌶)4 'xx'
DOMAIN ERROR: List of names must be character
|      ((,'a')(1 2))(8667⌶)4 'xx'
|                   ∧
      ((,'a')(2 2⍴'ab'))(8667⌶)4 'xx'
RANK ERROR: List of names can be a vector of vectors or a matrix
|      ((,'a')(2 2⍴'ab'))(8667⌶)4 'xx'
|                        ∧
      ('a b' 'f')(8667⌶)4 'xx'
DOMAIN ERROR: List of names contains invalid name
|      ('a b' 'f')(8667⌶)4 'xx'
|                 ∧
      ('   ' 'f')(8667⌶)4 'xx'
DOMAIN ERROR: List of names contains invalid name
|      ('   ' 'f')(8667⌶)4 'xx'
|                 ∧
      ⎕NEXISTS 'xx.vwx'
0
      ⍝ names of several characters, and a list of one name
      big←1e5⍴1.5 ⋄ bb←1
      (,⊂'bb')(8667⌶)6 'small'
      ('big' 'bb')(8667⌶)6 'large'
      (sz 'small.vwx')<100000
1
      (sz 'large.vwx')>800000
1
      ⍝ the listing of the external workspaces mapped: none
      8659⌶⍬
      ⍴8659⌶⍬
0 2
      ⍴8659⌶''
0 2
      8659⌶1 2
LENGTH ERROR: When used monadically the right argument must be an empty vector
|      8659⌶1 2
|          ∧
      8659⌶0 0⍴0
RANK ERROR: When used monadically the right argument must be an empty vector
|      8659⌶0 0⍴0
|          ∧
      1(8659⌶)'M'
INDEX ERROR: Left argument should be a slot identifier
|      1(8659⌶)'M'
|       ∧
      1 2(8659⌶)'M'
LENGTH ERROR: Left argument should be a slot identifier
|      1 2(8659⌶)'M'
|         ∧
