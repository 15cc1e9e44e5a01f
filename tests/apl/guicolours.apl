#! -q
      ⍝ Colour values of BCol and FCol: the error each refused value gives, 0 for an accepted one
      ⍝ (where no window can be made the Form itself is then refused with LIMIT ERROR, counted as 0)
      en←{0::⎕EN×⎕EN≠10 ⋄ 0⊣'F'⎕WC'Form'('BCol'⍵)}
      ⍝ accepted: default 0, system colours ¯1..¯127 as a scalar or one element, None as ,2 or empty, RGB triples
      en¨0 ¯1 ¯127(,0)(,2)(,¯6)⍬(0 0⍴0)(255 0 0)(1 3⍴0 128 255)
0 0 0 0 0 0 0 0 0 0
      ⍝ LENGTH ERROR for 2 or 4 elements; RANK ERROR above rank 2
      en¨(1 2)(2 2⍴0)(1 1 1⍴0)
5 5 4
      ⍝ DOMAIN ERROR: a component outside 0..255, a positive scalar, a lone 1 (RGB without components),
      ⍝ 3..127 (a negative system colour index), ¯128, a fraction, characters, a namespace, nested values
      en¨(0 0 256)(0 ¯1 0)1 2(,1)(,3)(,127)¯128 1.5'abc'(⎕NS'')(⊂1 2 3)
11 11 11 11 11 11 11 11 11 11 11 11
