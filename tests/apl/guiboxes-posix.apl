#! -q
      ⍝ Boxes and dialogs are the system's: none can be made where there are no windows, and nothing is left behind
      'M'⎕WC'MsgBox' 'Save?' ('Style' 'Warn')
LIMIT ERROR: The object could not be created
|      'M'⎕WC'MsgBox' 'Save?'('Style' 'Warn')
|         ∧
      'FB'⎕WC'FileBox' 'Open' ('Directory' '/tmp')
LIMIT ERROR: The object could not be created
|      'FB'⎕WC'FileBox' 'Open'('Directory' '/tmp')
|          ∧
      'BB'⎕WC'BrowseBox' 'Where' ('BrowseFor' 'printer')
LIMIT ERROR: The object could not be created
|      'BB'⎕WC'BrowseBox' 'Where'('BrowseFor' 'printer')
|          ∧
      ⎕NC'M' 'FB' 'BB'
0 0 0
      ⎕NEW'MsgBox' (⊂'Caption' 'Hi')
LIMIT ERROR: The object could not be created
|      ⎕NEW'MsgBox'(⊂'Caption' 'Hi')
|      ∧
      ⎕WN'#'

      ⍝ their values are checked before that, with the errors they give where there are windows
      'M'⎕WC'MsgBox' 'Hi' ('Style' 'Simple')
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'M'⎕WC'MsgBox' 'Hi'('Style' 'Simple')
|         ∧
      'M'⎕WC'MsgBox' (,⊂'Caption')
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'M'⎕WC'MsgBox'(,⊂'Caption')
|         ∧
      'FB'⎕WC'FileBox' ('FileMode' 'Append')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'FB'⎕WC'FileBox'('FileMode' 'Append')
|          ∧
      'BB'⎕WC'BrowseBox' ('BrowseFor' 'Tree')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'BB'⎕WC'BrowseBox'('BrowseFor' 'Tree')
|          ∧
      ⍝ the classes are still known
      'ns'⎕NS'' ⋄ 'ns'⎕WG'ChildList'
 Form  Menu  MsgBox  Font  FileBox  Printer  Bitmap  Icon  Cursor  Clipboard
|        Locator  Timer  Metafile  MDIClient  TipField  ImageList  PropertySh
|      eet  OCXClass  OLEServer  OLEClient  TCPSocket  BrowseBox 
