#! -q
      ⍝ The Root
      '#'⎕WG'Type'
Root
      '.'⎕WG'Type'
Root
      '#'⎕WG'Yield' 'XRange' 'YRange' 'Coord' 'Translate'
200  0 100  0 100  Prop  Translate 
      '#'⎕WG'Posn' 'Size'
 0 0  100 100 
      (#)⎕WG'Type'
Root
      ⍝ A plain namespace knows its Type, ChildList, EventList and PropList only
      'ns'⎕NS''
      'ns'⎕WG'Type'
Namespace
      'ns'⎕WG'PropList'
 Type  ChildList  EventList  PropList 
      ⍴'ns'⎕WG'EventList'
0
      'ns'⎕WG'ChildList'
 Form  Menu  MsgBox  Font  FileBox  Printer  Bitmap  Icon  Cursor  Clipboard
|        Locator  Timer  Metafile  MDIClient  TipField  ImageList  PropertySh
|      eet  OCXClass  OLEServer  OLEClient  TCPSocket  BrowseBox 
      'ns'⎕WG'Caption'
DOMAIN ERROR: Invalid property name: Caption
|      'ns'⎕WG'Caption'
|          ∧
      ns ⎕WG'Type'
Namespace
      ⍝ I-beam 2401 sets the object table's switch
      2401⌶1
0
      2401⌶0
1
      2401⌶2
DOMAIN ERROR
|      2401⌶2
|          ∧
      ⍝ ⎕WG without a left argument in a namespace that is no GUI object reads that namespace
      ⎕SE.⎕WG'Type'
Namespace
      plain←⎕NS'' ⋄ plain.⎕WG'Type' 'PropList'
 Namespace   Type  ChildList  EventList  PropList  
