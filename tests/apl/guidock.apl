#! -q
      ⍝ The docking properties of a Form: the error each refused value gives, 0 for an accepted one
      ⍝ (where no window can be made the Form itself is then refused with LIMIT ERROR, counted as 0)
      en←{0::⎕EN×⎕EN≠10 ⋄ 0⊣'F'⎕WC'Form'⍵}
      ⍝ Dockable is one of three words; the switches are booleans
      en¨('Dockable' 'Always')('Dockable' 'disabled')('Dockable' 'Never')('Dockable' 'Sometimes')('Dockable' 1)
0 0 0 11 11
      en¨('UndocksToRoot' 1)('UndocksToRoot' 2)('DockShowCaption' 0)('DockShowCaption' 'yes')
0 11 0 5
      ⍝ DockChildren names objects: a text of rank at most 2 or a vector of texts
      en¨('DockChildren' 'F')('DockChildren'(2 3⍴'F  Bar'))('DockChildren'('F' 'Bar'))('DockChildren'(2 2 2⍴'F'))('DockChildren' 5)
0 0 0 4 11
