#! -q
      ⍝ ⎕FMT: the format-string language and its layout
      ⍴'I5' ⎕FMT 1 2 3
3 5
      'I5' ⎕FMT 1 2 3
    1
    2
    3
      ('3I4' ⎕FMT 1 2 3)≡'I4,I4,I4' ⎕FMT 1 2 3
1
      '<abc>,I2' ⎕FMT 5
abc 5
      'I3,F6.2' ⎕FMT 2 2⍴1 2.5 3 4
  1  2.50
  3  4.00
      'I3' ⎕FMT 2 3⍴⍳6
  1  2  3
  4  5  6
      '2(I3,X1)' ⎕FMT 2 2⍴7 8 9 10
  7   8 
  9  10 
      'I2,T0,A1' ⎕FMT (1 2)('ab')
 1a
 2b
      'I2,X2,A1,T2,A1' ⎕FMT (,1)(,'a')(,'b')
 b  a
      'I3,⊂|⊃,I1' ⎕FMT 2 2⍴⍳4
  1|2
  3|4
      'A1,¨-¨,A1' ⎕FMT 2 2⍴'abcd'
a-b
c-d
      'I3' ⎕FMT (1 2 3)(4 5)
  1  4
  2  5
  3   
      ⍴'I3' ⎕FMT (1 2 3)(0⍴0)
3 6
      'I3,I4' ⎕FMT 1 'x' 2
DOMAIN ERROR
|      'I3,I4'⎕FMT 1 'x' 2
|             ∧
      ⍝ spacing: T and X
      'I2,T6,I2' ⎕FMT 1 2⍴3 4
 3    4
      'I4,X¯2,I2' ⎕FMT 1 2⍴3 4
   4
      'I2,X¯3,I2' ⎕FMT 1 2⍴3 4
FORMAT ERROR
|      'I2,X¯3,I2'⎕FMT 1 2⍴3 4
|                 ∧
      ⍝ format-string errors
      '2(I3)A1' ⎕FMT 1 3⍴1 2 3
FORMAT ERROR
|      '2(I3)A1'⎕FMT 1 3⍴1 2 3
|               ∧
      '3<ab>' ⎕FMT 1
FORMAT ERROR
|      '3<ab>'⎕FMT 1
|             ∧
      (,'T') ⎕FMT 1
FORMAT ERROR
|      (,'T')⎕FMT 1
|            ∧
      'LZI5' ⎕FMT 1
FORMAT ERROR
|      'LZI5'⎕FMT 1
|            ∧
      'I5B' ⎕FMT 1
FORMAT ERROR
|      'I5B'⎕FMT 1
|           ∧
      'AB5' ⎕FMT 1
FORMAT ERROR
|      'AB5'⎕FMT 1
|           ∧
      'B B I5' ⎕FMT 1
FORMAT ERROR
|      'B B I5'⎕FMT 1
|              ∧
      'BCI5' ⎕FMT 0
     
      'CZI5' ⎕FMT 42
0,042
      'S<.,>E10.3' ⎕FMT 1
FORMAT ERROR
|      'S<.,>E10.3'⎕FMT 1
|                  ∧
      'S<9Z>G<ZZ>' ⎕FMT 1
FORMAT ERROR
|      'S<9Z>G<ZZ>'⎕FMT 1
|                  ∧
      '<a>' ⎕FMT 1
FORMAT ERROR
|      '<a>'⎕FMT 1
|           ∧
      '<a>,<b>' ⎕FMT 1
FORMAT ERROR
|      '<a>,<b>'⎕FMT 1
|               ∧
      'X¯3' ⎕FMT 1
FORMAT ERROR
|      'X¯3'⎕FMT 1
|           ∧
      'I5,,I5' ⎕FMT 1 2
FORMAT ERROR
|      'I5,,I5'⎕FMT 1 2
|              ∧
      'I' ⎕FMT 1
RANK ERROR
|      'I'⎕FMT 1
|         ∧
      'F5.' ⎕FMT 1
FORMAT ERROR
|      'F5.'⎕FMT 1
|           ∧
      'E6' ⎕FMT 1
FORMAT ERROR
|      'E6'⎕FMT 1
|          ∧
      'E6.0' ⎕FMT 1
FORMAT ERROR
|      'E6.0'⎕FMT 1
|            ∧
      'E6.5' ⎕FMT 1
FORMAT ERROR
|      'E6.5'⎕FMT 1
|            ∧
      '0I2' ⎕FMT 1
FORMAT ERROR
|      '0I2'⎕FMT 1
|           ∧
      '0(I2)' ⎕FMT 1
FORMAT ERROR
|      '0(I2)'⎕FMT 1
|             ∧
      '(I2' ⎕FMT 1
FORMAT ERROR
|      '(I2'⎕FMT 1
|           ∧
      'I2)' ⎕FMT 1
FORMAT ERROR
|      'I2)'⎕FMT 1
|           ∧
      'K¯I2' ⎕FMT 1
FORMAT ERROR
|      'K¯I2'⎕FMT 1
|            ∧
      'I¯2' ⎕FMT 1
FORMAT ERROR
|      'I¯2'⎕FMT 1
|           ∧
      'I2.1' ⎕FMT 1
FORMAT ERROR
|      'I2.1'⎕FMT 1
|            ∧
      'G<>I2' ⎕FMT 1
FORMAT ERROR
|      'G<>I2'⎕FMT 1
|             ∧
      'LG<99>' ⎕FMT 1
FORMAT ERROR
|      'LG<99>'⎕FMT 1
|              ∧
      'M<a' ⎕FMT 1
FORMAT ERROR
|      'M<a'⎕FMT 1
|           ∧
      'O1I2' ⎕FMT 1
FORMAT ERROR
|      'O1I2'⎕FMT 1
|            ∧
      'Oa<x>I2' ⎕FMT 1
FORMAT ERROR
|      'Oa<x>I2'⎕FMT 1
|               ∧
      'S<..>I2' ⎕FMT 1
FORMAT ERROR
|      'S<..>I2'⎕FMT 1
|               ∧
      'S<.,.;>F5.1' ⎕FMT 1
FORMAT ERROR
|      'S<.,.;>F5.1'⎕FMT 1
|                   ∧
      'W3' ⎕FMT 1
FORMAT ERROR
|      'W3'⎕FMT 1
|          ∧
      ((15⍴'('),'I2',15⍴')') ⎕FMT 1
 1
      ((16⍴'('),'I2',16⍴')') ⎕FMT 1
FORMAT ERROR
|      ((16⍴'('),'I2',16⍴')')⎕FMT 1
|                            ∧
      '16384I2' ⎕FMT 1
FORMAT ERROR
|      '16384I2'⎕FMT 1
|               ∧
      ⍝ argument errors
      1 ⎕FMT 1
DOMAIN ERROR
|      1 ⎕FMT 1
|        ∧
      (1 1⍴'I') ⎕FMT 1
RANK ERROR
|      (1 1⍴'I')⎕FMT 1
|               ∧
      'I2' ⎕FMT 2 2⍴⊂1 2
RANK ERROR
|      'I2'⎕FMT 2 2⍴⊂1 2
|          ∧
      'I2' ⎕FMT ⊂⊂1 2
DOMAIN ERROR
|      'I2'⎕FMT⊂⊂1 2
|          ∧
      'I2' ⎕FMT ⊂1 2
 1
 2
      'I2' ⎕FMT 2 2 2⍴1
RANK ERROR
|      'I2'⎕FMT 2 2 2⍴1
|          ∧
      'I4' ⎕FMT 'a'
DOMAIN ERROR
|      'I4'⎕FMT'a'
|          ∧
      'A1' ⎕FMT 1
DOMAIN ERROR
|      'A1'⎕FMT 1
|          ∧
      'I2' ⎕FMT 1J2
DOMAIN ERROR
|      'I2'⎕FMT 1J2
|          ∧
      ⍝ the field formatters
      'I5' ⎕FMT 2.5 ¯2.5 ¯0.4
    3
   ¯3
    0
      'F8.2' ⎕FMT 3.14159 0.05 0.005 1234567
    3.14
    0.05
    0.01
********
      'CF12.2' ⎕FMT 1234567.891
1,234,567.89
      'ZI4' ⎕FMT 7
0007
      'ZI6' ⎕FMT 42 ¯42
000042
¯00042
      'LI6' ⎕FMT 42
42    
      'BI4' ⎕FMT 0 1
    
   1
      'I4' ⎕FMT 0
   0
      'P<+>I4' ⎕FMT 5
  +5
      'R<.->I6' ⎕FMT 42
.-.-42
      'M<(>N<)>F8.2' ⎕FMT ¯12.5 12.5
 (12.50)
   12.50
      'Q< CR>F8.2' ⎕FMT 3
 3.00 CR
      'E10.3' ⎕FMT 12345 ¯12345 1E¯100 0
  1.23E4  
 ¯1.23E4  
  1.0E¯100
  0.00E0  
      'LE10.3' ⎕FMT 12345
1.23E4    
      'G<99/99/99>' ⎕FMT 311299
31/12/99
      'G<ZZ,ZZ9>' ⎕FMT 5 1234
     5
 1,234
      'K2G<ZZ9.ZZ>' ⎕FMT 12.3 12
 12.3 
 12   
      'G<(999)>' ⎕FMT 5
(005)
      'G<99>' ⎕FMT 123
**
      'P<+>G<ZZ9>' ⎕FMT 5
 +5
      'O<none>I6' ⎕FMT 0 1
  none
     1
      'O1<one>O1<uno>I6' ⎕FMT 1
   uno
      'O<longtext>I3' ⎕FMT 0
***
      'LO1<a>I3' ⎕FMT 1
a  
      'O0.5<half>F6.2' ⎕FMT 0.5 0.25
  half
  0.25
      'F30.20' ⎕FMT ÷3
|        0.3333333333333333____
      'F25.0' ⎕FMT 1E20
   1000000000000000_____.
      'S<.,>F8.2' ⎕FMT 3.14159
    3,14
      'S<*#>F4.2' ⎕FMT 123
####
      'S<_#>F22.20' ⎕FMT ÷3
0.3333333333333333####
      'K3F10.2' ⎕FMT 1.5
   1500.00
      'K¯2I5' ⎕FMT 1234
   12
      'K5000I5' ⎕FMT 1
*****
      'K9000I5' ⎕FMT 1
DOMAIN ERROR
|      'K9000I5'⎕FMT 1
|               ∧
      'CI9' ⎕FMT 1234567
1,234,567
      'I3' ⎕FMT 2*40
***
      ⎕FR←1287 ⋄ 'F40.30' ⎕FMT ÷3
|        0.333333333333333333333333333333
      ⎕FR←1287 ⋄ 'E12.4' ⎕FMT 12345
 1.235E4    
