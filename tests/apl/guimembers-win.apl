#! -q
      ⍝ In an object's namespace its properties read and assign as names, by their exact spelling
      'M'⎕WC'MsgBox' 'Save?' ('Style' 'Warn')
      )CS M
#.M
      Caption
Save?
      Style Btns
 Warn  OK     
|       CANCEL 
      Caption←'Really?'
      ⎕WG'Caption'
Really?
      caption
VALUE ERROR: Undefined name: caption
|      caption
|      ∧
      Posn
VALUE ERROR: Undefined name: Posn
|      Posn
|      ∧
      )CS
#
      ⍝ Through a reference: read, assigned as ⎕WS would, refused as ⎕WS refuses
      M.Caption←'Quit?'
      'M'⎕WG'Caption'
Quit?
      M.Style←'Nope'
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      M.Style←'Nope'
|             ∧
      M.Style
Warn
      M.(Caption Default)
 Quit?  1
      ⍝ Event reads and sets the Event list; an event with "on" before its name reads its action
      M.Event
0 0
      M.Event←'MsgBtn1' 'ok'
      M.Event
  MsgBtn1  #.ok  
      M.onMsgBtn1
#.ok
      M.onMsgBtn2
VALUE ERROR
|      M.onMsgBtn2
|        ∧
      M.onMsgBtn2←1
      M.onMsgBtn2
1
      M.onMsgBtn2←'cb'
      'M'⎕WG'Event'
  MsgBtn1  ok    MsgBtn2  cb  
      M.onMsgBtn2←+
SYNTAX ERROR: Can't change nameclass on assignment
|      M.onMsgBtn2←+
|                 ∧
      ⍝ The names of the Root are no members while the Root does not expose them
      Caption
VALUE ERROR: Undefined name: Caption
|      Caption
|      ∧
      ⍝ Erasing the object's own name deletes it: what a reference reads then is gone
      R←M
      ⎕EX'R'
      ⎕WN'#'
 M 
      R←M
      ⎕EX'M'
      ⎕WN'#'

      R.Caption
VALUE ERROR
|      R.Caption
|        ∧
      R.Caption←'Again'
VALUE ERROR
|      R.Caption←'Again'
|               ∧
      R.Style
VALUE ERROR
|      R.Style
|        ∧
      ⍝ unless it keeps on close
      'K'⎕WC'MsgBox' 'Kept' ('KeepOnClose' 1)
      R←K
      ⎕EX'K'
      ⎕WN'#'
 K 
      R.Caption
Kept
