#! -q
      ⎕PP←17 ⋄ ⎕PW←200
      LF←⎕UCS 10
      ⍝ numeric fields read to the same value as the C library reads them
      ⍝ (⎕JSON's import reads its numbers by it): digits about the 19 an
      ⍝ integer holds and the 53 bits of a float, exponents about ±22 and beyond
      js←{⎕JSON '[',(','@(LF∘=)⍵),']'}
      ⎕RL←5
      gen←{d←'123456789'[?⍵⍴9] ⋄ p←?⍵ ⋄ s←(?2)⊃'' '-' ⋄ '-'@('¯'∘=)s,(p↑d),((p<⍵)/'.'),(p↓d),(?3)⊃'' ('E',⍕¯40+?80) ('E-',⍕?30)}
      t←1↓∊LF,¨gen¨1+?1000⍴20
      (,⎕CSV t 'S' 2)≡js t
1
      ⍝ the forms the library takes: signs, points at either end, blanks about
      ⍝ the number, e and E, exponent signs; and those it does not
      ⎕CSV '+4, 5 ,5.,.5,-0,1e3,1E+3,1e-3,00012,12345678901234567890' 'S' 4
4 5 5 0.5 0 1000 1000 0.001 12 1.2345678901234567E19
      ⎕CSV '1e,1e+,.,+,-,1.2.3, ,0x10,inf,nan,1e999,1 2' 'S' 4
 1e  1e+  .  +  -  1.2.3    0x10  inf  nan  1e999  1 2 
      ⍝ 2^53+1 and 10^23 need the library; 10^22 does not
      ⎕CSV '9007199254740993,1e23,1e22,0.1,0.3' 'S' 4
9007199254740992 1E23 1E22 0.1 0.3
      ⍝ the point and thousands characters of the options
      (⎕CSV⍠('Separator' ';')('Decimal' ',')('Thousands' '.')) '1.234,5;-2,5E3;1.234.567' 'S' 4
1234.5 ¯2500 1234567
