#! -q
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      try2←{0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      819⌶'Hello'
hello
      1(819⌶)'Hello'
HELLO
      ⍝ the micro sign and ÿ have upper cases outside one byte
      ⎕UCS 1(819⌶)'µÿ'
924 376
      ⎕DR 1(819⌶)'ÿ'
160
      ⍝ no special casing: ß has no upper case, İ lowers to i
      1(819⌶)'ß'
ß
      ⎕UCS 0(819⌶)⎕UCS 7838 304
223 105
      ⍝ characters that gained a case after Unicode 6.0 are left alone
      ⎕UCS 0(819⌶)⎕UCS 895 42922
895 42922
      ⎕UCS 1(819⌶)⎕UCS 1011 42922
1011 42922
      ⍝ Greek, Cyrillic and Deseret
      1(819⌶)'αβγ жзи'
ΑΒΓ ЖЗИ
      ⎕UCS 0(819⌶)⎕UCS 66560
66600
      ⍝ nested arrays at any depth, and an empty one's prototype
      1(819⌶)'abc' 'de'
 ABC  DE 
      1(819⌶)'a' ('bc' ('d' 'ef'))
A  BC  D EF   
      ⍴¨1(819⌶)(0⍴⊂'ab') 'x'
 0   
      ⍝ any rank; the argument is not changed
      1(819⌶)2 3⍴'abcdef'
ABC
DEF
      a←'xyz' ⋄ b←1(819⌶)a ⋄ a b
 xyz  XYZ 
      (,1)(819⌶)'a'
A
      ⍝ errors
      1(819⌶)try2 'abc' 1
11  Invalid right argument 
      819⌶try 1 2
11  Invalid right argument 
      819⌶try ⍬
11  Invalid right argument 
      2(819⌶)try2 'a'
11  Invalid left argument 
      1 0(819⌶)try2 'a'
5  Invalid left argument 
      (1 1⍴1)(819⌶)try2 'a'
4  Invalid left argument 
      'x'(819⌶)try2 'a'
11  Invalid left argument 
