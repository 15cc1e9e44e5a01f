#! -q
      ⍝ A Form's Close queued by ⎕NQ ends a ⎕DQ on the Form with the event's message
      'F'⎕WC'Form' ('Event' 'Close' 1)
      r←0⎕NQ'F' 'Close'
      r≡⍬
1
      2↑⎕DQ'F'
 #.F  Close 
      ⍝ An event named in any case is queued under the table's spelling
      'F.B'⎕WC'Button' ('Event' 'Select' 1)
      ⎕NQ'F.B' 'select'
      ⎕←⎕DQ'F'
 #.F.B  Select 
      ⍝ Methods: no handler gives 0, a handler for another kind of object 1; mode 4 does nothing
      ⎕←2⎕NQ'F' 9
0
      ⎕←2⎕NQ'F' 'Print'
1
      4⎕NQ'F' 'Close'
      ⎕NC'F'
9
      2⎕NQ'F' 'MouseDown' 10 10 1
DOMAIN ERROR
|      2 ⎕NQ'F' 'MouseDown' 10 10 1
|        ∧
      ⎕NQ'F' 'Nope'
DOMAIN ERROR: The event contains an invalid object or event name
|      ⎕NQ'F' 'Nope'
|      ∧
      ⍝ A callback runs while ⎕DQ waits on the Form; Close performed ends the Form and its name
      ⎕FX'r←cb m' '⎕←''cb:''m' 'r←1'
cb
      'F'⎕WS'Event' 'MouseUp' 'cb'
      ⎕NQ'F' 'MouseUp' 1 2 1 0 ⋄ ⎕NQ'F' 'Close'
      ⎕←⎕DQ'F'
 cb:   #.F  MouseUp  1 2 1 0 
 #.F  Close 
      2⎕NQ'F' 'Close'
      ⎕NC'F'
0
