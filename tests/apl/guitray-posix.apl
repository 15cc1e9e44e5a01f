#! -q
      ⍝ A tray item needs a hidden window of its own: none is made here, whatever it shows
      'T'⎕WC'SysTrayItem' ('Tip' 'Ready') ('Popup' 'M')
LIMIT ERROR: The object could not be created
|      'T'⎕WC'SysTrayItem'('Tip' 'Ready')('Popup' 'M')
|         ∧
      ⎕NC'T'
0
      ⍝ Its Popup names a Menu: a number or a matrix is no name
      'T'⎕WC'SysTrayItem' ('Popup' 42)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'SysTrayItem'('Popup' 42)
|         ∧
      'T'⎕WC'SysTrayItem' ('Popup' (2 2⍴'MM'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'SysTrayItem'('Popup'(2 2⍴'MM'))
|         ∧
