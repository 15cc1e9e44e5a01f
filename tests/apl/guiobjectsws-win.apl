#! -q
#in a fresh directory
      ⍝ GUI objects are saved with the workspace and come back with their properties and events
      'N'⎕WC'NameSpace'
      'N.M'⎕WC'MsgBox' 'Save?' ('Style' 'Warn') ('Event' ('MsgBtn1' 'cb'))
      'N.L'⎕WC'Locator' ('Posn' 10 20)
      '#'⎕WS'Caption' 'Main'
      )SAVE gui
gui.vws saved TIME
      )CLEAR
clear ws
      ⎕WN'#'

      '#'⎕WG'Caption'

      )LOAD gui
DIR/gui.vws saved TIME
      ⎕WN'N'
 N.M  N.L 
      'N.M'⎕WG'Caption' 'Btns' 'Event'
 Save?  OK        MsgBtn1  cb   
|        CANCEL                  
      'N.L'⎕WG'Posn'
10 20
      '#'⎕WG'Caption' 'Type'
 Main  Root 
      ⍝ the objects loaded take part as made here: new ones are numbered after them, erasing drops them
      'N.X'⎕WC'MsgBox' 'New'
      ⎕WN'N'
 N.M  N.L  N.X 
      ⎕EX'N.M'
      ⎕WN'N'
 N.L  N.X 
      'N.M'⎕WC'MsgBox' 'Again'
      'N.M'⎕WG'Caption'
Again
      ⎕EX'N'
      ⎕WN'#'

