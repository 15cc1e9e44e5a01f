#! -q
      ⍝ The frame properties of a Form: the error each refused value gives, 0 for an accepted one
      ⍝ (where no window can be made the Form itself is then refused with LIMIT ERROR, counted as 0)
      en←{0::⎕EN×⎕EN≠10 ⋄ 0⊣'F'⎕WC'Form'⍵}
      ⍝ Border 0 to 3 (2 and 3 only for a Form); scrolling 0, ¯1 or ¯2
      en¨('Border' 3)('Border' 4)('Border' ¯1)('VScroll' ¯2)('VScroll' ¯3)('HScroll' 1)('HScroll' 0)
0 11 11 0 11 11 0
      ⍝ the border buttons and Moveable are booleans
      en¨('MaxButton' 0)('MinButton' 2)('SysMenu' 0 1)('Moveable' 1)
0 11 5 0
