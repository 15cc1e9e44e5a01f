#! -q
      ⍝ A MsgBox from its class name, a positional Caption and a Style; Warn gives it the buttons OK and CANCEL
      'M'⎕WC'MsgBox' 'Save?' ('Style' 'Warn')
      'M'⎕WG'Caption'
Save?
      'M'⎕WG⊂'Caption'
 Save? 
      ⍴'M'⎕WG⊂'Caption'
1
      b←'M'⎕WG'Btns'
      ⍴b
2 6
      b
OK    
CANCEL
      'M'⎕WG'Style' 'Default'
 Warn  1
      ⍴'M'⎕WG'Caption' 'Btns'
2
      ⍝ A Query gets YES and NO; buttons that ask make a Query; Default stays as given
      'Q'⎕WC'MsgBox' ('Style' 'Query')
      'Q'⎕WG'Btns'
YES
NO 
      'Q'⎕WC'MsgBox' ('Btns' ('Retry' 'Cancel')) ('Default' 2)
      'Q'⎕WG'Style' 'Default'
 Query  2
      'Q'⎕WC'MsgBox' ('Btns' 'OK')
      'Q'⎕WG'Style'
Msg
      ⍝ PropList in property-number order, without the older alias 3D; ChildList without NameSpace
      'M'⎕WG'PropList'
 Type  Caption  Text  Style  Btns  Default  Event  Data  EdgeStyle  KeepOnCl
|      ose  MethodList  ChildList  EventList  PropList 
      'M'⎕WG'ChildList'
 Timer 
      'M'⎕WG'EventList'
 Close  Create  MsgBtn1  MsgBtn2  MsgBtn3 
      'M'⎕WG'MethodList'
 Detach  Wait 
      'M'⎕WG'Type' 'EdgeStyle' '3D' 'KeepOnClose' 'Data'
 MsgBox  Plinth  Plinth  0   
      'M'⎕WG'Posn'
DOMAIN ERROR: Invalid property name: Posn
|      'M'⎕WG'Posn'
|         ∧
      'M'⎕WG'caption'
Save?
      ⍝ names held as wider characters, names with characters beyond ASCII
      'M'⎕WG ¯1↓'CAPTION',⎕UCS 300
Save?
      'M'⎕WG ¯1↓'Caption',⎕UCS 70000
Save?
      'M'⎕WG'Capti⍴n'
DOMAIN ERROR: Invalid property name: Capti⍴n
|      'M'⎕WG'Capti⍴n'
|         ∧
      'M'⎕WG'Captioné'
DOMAIN ERROR: Invalid property name: Captioné
|      'M'⎕WG'Captioné'
|         ∧
      'M'⎕WG'Captio'
DOMAIN ERROR: Invalid property name: Captio
|      'M'⎕WG'Captio'
|         ∧
      'M'⎕WG 300⍴'ABCDEFGHIJ'
DOMAIN ERROR: Invalid property name: ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDE
|      'M'⎕WG 300⍴'ABCDEFGHIJ'
|         ∧
      'M'⎕WG ⊂'Caption' 'x'
DOMAIN ERROR
|      'M'⎕WG⊂'Caption' 'x'
|         ∧
      'M'⎕WG 2 2⍴'Type'
RANK ERROR
|      'M'⎕WG 2 2⍴'Type'
|         ∧
      'M'⎕WG 5
DOMAIN ERROR
|      'M'⎕WG 5
|         ∧
      ⍝ A plain namespace, for the refusals and the lists below
      'ns'⎕NS''
      ⍝ ⎕WC refusals
      'M'⎕WC'MsgBox' 'Hi' ('Style' 'Simple')
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'M'⎕WC'MsgBox' 'Hi'('Style' 'Simple')
|         ∧
      'M'⎕WC'MsgBox' 'Hi' 'x' 'y' 'z' 'w' 'v' 'u' 'a' 'b' 'c' 'd'
DOMAIN ERROR: There was an error processing the property at position 3 of the right argument
|      'M'⎕WC'MsgBox' 'Hi' 'x' 'y' 'z' 'w' 'v' 'u' 'a' 'b' 'c' 'd'
|         ∧
      'M'⎕WC'MsgBox' (,⊂'Caption')
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'M'⎕WC'MsgBox'(,⊂'Caption')
|         ∧
      'M.F'⎕WC'Form'
A MsgBox cannot own a Form
DOMAIN ERROR
|      'M.F'⎕WC'Form'
|           ∧
      '#'⎕WC'MsgBox'
VALUE ERROR
|      '#'⎕WC'MsgBox'
|         ∧
      '.'⎕WC'MsgBox'
DOMAIN ERROR
|      '.'⎕WC'MsgBox'
|         ∧
      '.M'⎕WC'MsgBox'
DOMAIN ERROR
|      '.M'⎕WC'MsgBox'
|          ∧
      'M'⎕WC 2 6⍴'MsgBox'
RANK ERROR
|      'M'⎕WC 2 6⍴'MsgBox'
|         ∧
      'M'⎕WC'Nothing'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'M'⎕WC'Nothing'
|         ∧
      'M'⎕WC'Session'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'M'⎕WC'Session'
|         ∧
      ⍝ the MsgBox is still the one made first
      'M'⎕WG'Caption'
Save?
      ⍝ A name that names a MsgBox again replaces it
      'M'⎕WC'MsgBox' 'Again'
      'M'⎕WG'Caption' 'Style'
 Again  Msg 
      ⍝ ⎕WS: the previous values when used; an error stops the list and keeps what was set before it
      'M'⎕WS'Caption' 'A'
      r←'M'⎕WS'Caption' 'B'
      r
A
      r←'M'⎕WS⊂'Caption' 'C'
      r≡,⊂,'B'
0
      'M'⎕WG'Caption'
C
      'M'⎕WS('Caption' 'D')('Type' 'Form')
NONCE ERROR
|      'M'⎕WS('Caption' 'D')('Type' 'Form')
|         ∧
      'M'⎕WG'Caption'
C
      '#'⎕WS'Coord' 'Inherit'
NONCE ERROR
|      '#'⎕WS'Coord' 'Inherit'
|         ∧
      '#'⎕WS'Translate' 'Inherit'
DOMAIN ERROR
|      '#'⎕WS'Translate' 'Inherit'
|         ∧
      '#'⎕WS('Caption' 'Root')('Coord' 'Inherit')
NONCE ERROR
|      '#'⎕WS('Caption' 'Root')('Coord' 'Inherit')
|         ∧
      '#'⎕WG'Caption'
Root
      '#'⎕WS'XRange' 0 10
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      '#'⎕WS'XRange' 0 10
|         ∧
      'nosuch'⎕WS'Caption' 'x'
VALUE ERROR
|      'nosuch'⎕WS'Caption' 'x'
|              ∧
      'no.such'⎕WS'Caption' 'x'
VALUE ERROR
|      'no.such'⎕WS'Caption' 'x'
|               ∧
      (32769⍴'a')⎕WS'Caption' 'x'
DOMAIN ERROR: The object name is too long
|      (32769⍴'a')⎕WS'Caption' 'x'
|                 ∧
      'ns'⎕WS'Caption' 'x'
VALUE ERROR
|      'ns'⎕WS'Caption' 'x'
|          ∧
      'M'⎕WS 'Caption'
DOMAIN ERROR
|      'M'⎕WS'Caption'
|         ∧
      'M'⎕WS 2 2⍴⊂'Caption' 'x'
RANK ERROR
|      'M'⎕WS 2 2⍴⊂'Caption' 'x'
|         ∧
      r←'#'⎕WS'Yield' 50
      r
200
      '#'⎕WG'Yield'
50
      ⍝ ⎕WN lists the children by name or by reference
      'N'⎕WC'NameSpace'
      'N.M'⎕WC'MsgBox'
      'N.L'⎕WC'Locator'
      (⎕WN N)≡N.M N.L
1
      ('Locator'⎕WN N)≡,N.L
1
      ⎕WN'N'
 N.M  N.L 
      'MsgBox'⎕WN'N'
 N.M 
      'Form'⎕WN'N'

      ⍴'Form'⎕WN N
0
      'Nope'⎕WN N
DOMAIN ERROR: Invalid object type: Nope
|      'Nope'⎕WN N
|            ∧
      ⎕EX'N.M'
      ⎕WN'N'
 N.L 
      'N'⎕WG'Type'
NameSpace
      N.L ⎕WG'Type'
Locator
      ⍝ Event lists by name and number, with ⍎ text and the errors of a specification
      'M'⎕WS'Event' ('MsgBtn1' 'cb')
      'M'⎕WG'Event'
  MsgBtn1  cb  
      'M'⎕WS'Event' (61 'cb&')
      'M'⎕WG'Event'
 61  cb&  
      'M'⎕WS'Event' ('MsgBtn1' '⍎x←1')
      'M'⎕WG'Event'
  MsgBtn1  ⍎x←1  
      'M'⎕WS'Event' ('onMsgBtn2' 'cb' 42)
      'M'⎕WG'Event'
  MsgBtn1  ⍎x←1    onMsgBtn2  cb  42 
      'M'⎕WS'Event' ('MsgBtn1' 2)
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'M'⎕WS'Event'('MsgBtn1' 2)
|         ∧
      'M'⎕WS'Event' ('Nothing' 'cb')
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'M'⎕WS'Event'('Nothing' 'cb')
|         ∧
      'M'⎕WS'Event' ('MsgBtn1' 'cb' 'x' 'y')
LENGTH ERROR: There was an error processing the property at position 0 of the right argument
|      'M'⎕WS'Event'('MsgBtn1' 'cb' 'x' 'y')
|         ∧
      'M'⎕WS'Event' ('MsgBtn1' 'cb' 'x')
      'M'⎕WG'Event'
  MsgBtn1  cb x   onMsgBtn2  cb  42 
      'M'⎕WS'Event' 'All' 0
      'M'⎕WG'Event'
0 0
      'M'⎕WC'MsgBox' ('Event' ('MsgBtn1' 'MsgBtn2') 'cb')
      'M'⎕WG'Event'
  MsgBtn1  cb    MsgBtn2  cb  
      ⍝ A FileBox, a BrowseBox and a Locator keep their properties; BrowseFor and HasEdit are style switches
      'FB'⎕WC'FileBox' 'Open' ('Directory' '/tmp') ('Filters' ('*.apl' 'Scripts')) ('FileMode' 'Write')
      'FB'⎕WG'Caption' 'Directory' 'FileMode' 'Style' 'Index'
 Open  /tmp  Write  Single  1
      'FB'⎕WG'Filters'
 *.apl  Scripts 
      'FB'⎕WS('FileMode' '')('Index' 3)('File' 'a.apl')
      'FB'⎕WG'FileMode' 'Index' 'File'
 Read  3  a.apl 
      'FB'⎕WS'FileMode' 'Append'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'FB'⎕WS'FileMode' 'Append'
|          ∧
      'FB'⎕WS'Directory' (261⍴'d')
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'FB'⎕WS'Directory'(261⍴'d')
|          ∧
      'BB'⎕WC'BrowseBox' 'Where' ('BrowseFor' 'printer') ('HasEdit' 1)
      'BB'⎕WG'BrowseFor' 'HasEdit' 'Caption'
 Printer  1  Where 
      'BB'⎕WS'BrowseFor' 'File'
      'BB'⎕WG'BrowseFor' 'HasEdit'
 File  1
      'BB'⎕WS'BrowseFor' 'Tree'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'BB'⎕WS'BrowseFor' 'Tree'
|          ∧
      'L'⎕WC'Locator' ('Posn' 10 20) ('Size' 3 4) ('LStyle' 2)
      'L'⎕WG'Posn' 'Size' 'Style' 'LStyle' 'Step' 'Coord'
 10 20  3 4  Rect  2  1 10  Inherit 
      'L'⎕WS('Posn' (⍬ 7))('Style' 'Line')('Step' 5 6)
      'L'⎕WG'Posn' 'Style' 'Step'
 10 7  Line  5 6 
      'L'⎕WS'LStyle' 7
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'L'⎕WS'LStyle' 7
|         ∧
      'L'⎕WS'Coord' 'Pixels'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'L'⎕WS'Coord' 'Pixels'
|         ∧
      'L'⎕WS'Size' 3 ¯4
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'L'⎕WS'Size' 3 ¯4
|         ∧
      'L'⎕WC'Locator' ('Posn' 1 2 3)
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'L'⎕WC'Locator'('Posn' 1 2 3)
|         ∧
      ⍝ A monadic ⎕WC makes the current namespace an object that adopts the objects of its namespaces
      'sp'⎕NS''
      'sp.box'⎕WC'MsgBox'
      ⎕WN'#'
 Q  N  M  FB  BB  L 
      sp.⎕WC'NameSpace'
      ⎕WN'sp'
 sp.box 
      sp.⎕WG'Type'
NameSpace
      ⎕WG'Type'
Root
      ⍝ A name ending in a full stop makes an object that has no name and is gone again
      'sp.'⎕WC'MsgBox'
      ⎕WN'sp'
 sp.box 
      'nosuch.'⎕WC'MsgBox'
DOMAIN ERROR
|      'nosuch.'⎕WC'MsgBox'
|               ∧
      ⍝ )PROPS )METHODS )EVENTS list the names of the current namespace's object, sorted, from a first letter on
      )CS M
#.M
      )PROPS M
MethodList      PropList        Style   Text    Type    
      )METHODS
Detach  Wait    
      )EVENTS
Close   Create  MsgBtn1 MsgBtn2 MsgBtn3 
      )CS
#
      )EVENTS W
WinIniChange    
      )CS ns
#.ns
      )PROPS
ChildList       EventList       PropList        Type    
      )CS
#
      ⍝ ⎕NEW of a GUI class named by text: an object in an unnamed namespace, a child of the current namespace's object
      c←⍴⎕WN #
      m←⎕NEW'MsgBox' (⊂'Caption' 'Hi')
      m ⎕WG'Caption' 'Type' 'Btns'
 Hi  MsgBox  OK 
      m.⎕WG'Caption'
Hi
      n←⎕NEW'MsgBox' (('Caption' 'Sure?') ('Style' 'Warn'))
      n ⎕WG'Caption' 'Style'
 Sure?  Warn 
      k←⎕NEW'Locator' ('Posn' 3 4)
      k ⎕WG'Posn'
3 4
      (⍴⎕WN #)-c
3
      ⎕EX 2 1⍴'mk'
      (⍴⎕WN #)-c
1
      ⎕NEW'Nope'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      ⎕NEW'Nope'
|      ∧
      ⎕NEW'MsgBox' (⊂'Style' 'Simple')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      ⎕NEW'MsgBox'(⊂'Style' 'Simple')
|      ∧
      ⎕NEW'MsgBox' (2 2⍴⊂'Caption' 'x')
RANK ERROR
|      ⎕NEW'MsgBox'(2 2⍴⊂'Caption' 'x')
|      ∧
      (⍴⎕WN #)-c
1
