#! -q
      ⎕PP←17 ⋄ ⎕PW←200
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      ⍝ numbers of every form read to the same value as the library reads them:
      ⍝ ⎕JSON's import reads its numbers by the C library
      js←{⎕JSON '[',(','@(' '∘=)'-'@('¯'∘=)⍵),']'}
      ⎕RL←5
      x←((?2000⍴1E9)÷?2000⍴1E6)×10*¯30+?2000⍴60
      x←x×¯1*?2000⍴2
      {⎕PP←⍵ ⋄ t←⍕x ⋄ (⍎t)≡js t}¨6 10 15 16 17
1 1 1 1 1
      ⍝ digits about the 19 an integer holds and the 53 bits of a float, points
      ⍝ anywhere, exponents about ±22 and far beyond
      gen←{d←'123456789'[?⍵⍴9] ⋄ p←?⍵ ⋄ (p↑d),((p<⍵)/'.'),(p↓d),(?3)⊃'' ('E',⍕¯40+?80) ('E¯',⍕?30)}
      t←1↓∊' ',¨gen¨1+?1000⍴25
      (⍎t)≡js t
1
      ⍝ 16 and 17 digits: integers past 53 bits must not be taken as exact
      t←1↓∊' ',¨gen¨15+?1000⍴3
      (⍎t)≡js t
1
      ⍝ forms of the line's own: high minus, lower-case e, leading and trailing
      ⍝ points, complex numbers
      1E22 1E23 9007199254740993 9007199254740992 123456789012345678901 1234567890123456789
1E22 1E23 9007199254740992 9007199254740992 1.2345678901234568E20 1.2345678901234568E18
      0.1 0.2 0.3 .5 5. 1.5e3 1.5E¯3 ¯0.25 1E¯22 3E¯23 1e¯320
0.1 0.2 0.3 0.5 5 1500 0.0015 ¯0.25 1E¯22 3E¯23 1E¯320
      (2J3 ¯1.5J¯2E2 4)(1j1)(0J0.5)
 2J3 ¯1.5J¯200 4  1J1 0J0.5
      1.7976931348623157E308 ¯1.7976931348623157E308 2.2250738585072014E¯308 5E¯324
1.7976931348623157E308 ¯1.7976931348623157E308 2.2250738585072014E¯308 5E¯324
      ⍝ one number is a scalar, more a vector
      (⍴⍎'5.5')(⍴⍎'5.5 6')(⍴⍎'  1.5   2.5  ')
   2  2 
      ⍝ a number beyond the float range makes the constant decimal
      (⍎'1 2 1E400')(⎕DR ⍎'1 2 1E400')
 1 2 1E400  1287
      ⍎ try '1.2.3'
2  Invalid token 
      ⍎ try '1E'
6  Undefined name: E 
      ⍝ ⎕VFI reads with the same scanner
      ⎕VFI '1.5 ¯2E3 .25 1e¯2 12345678901234567890 x'
 1 1 1 1 1 0  1.5 ¯2000 0.25 0.01 1.2345678901234567E19 0 
