#! -q
      ⍝ An event that ⎕NQ queues waits until ⎕DQ takes it; action 1 ends the ⎕DQ with the event's message
      'M'⎕WC'MsgBox' 'Hi' ('Event' 'Close' 1)
      r←0⎕NQ'M' 'Close'
      r≡⍬
1
      2↑⎕DQ'M'
 #.M  Close 
      ⍝ The event's name is found without regard to case and given back as the table spells it
      ⎕NQ'M' 'close'
      ⎕←⎕DQ'M'
 #.M  Close 
      ⍝ Events behind the one that ends ⎕DQ stay queued for the next; a message keeps its arguments
      ⎕NQ'M' 'Close' 1 ⋄ ⎕NQ'M' 'Close' 2
      ⎕←⎕DQ'M'
 #.M  Close  1
      ⎕←⎕DQ'M'
 #.M  Close  2
      ⍝ The object may be given by reference and is then named in full
      ⎕NQ M 'Close' ⋄ ⎕←⎕DQ M
 #.M  Close 
      ⍝ A name is read whole: digits name the event of that number, up to 1022 characters
      ⎕NQ'M' (300⍴'A')
DOMAIN ERROR: The event contains an invalid object or event name
|      ⎕NQ'M'(300⍴'A')
|      ∧
      ⎕NQ'M' ((1020⍴'0'),'33') ⋄ ⍴2⊃⎕DQ'M'
1022
      ⎕NQ'M' ((1021⍴'0'),'33')
DOMAIN ERROR: The event contains an invalid object or event name
|      ⎕NQ'M'((1021⍴'0'),'33')
|      ∧
      ⍝ The mode is one number from 0 to 4, the message nested, its object and event known
      5 ⎕NQ'M' 'Close'
DOMAIN ERROR
|      5 ⎕NQ'M' 'Close'
|        ∧
      1.5 ⎕NQ'M' 'Close'
DOMAIN ERROR
|      1.5 ⎕NQ'M' 'Close'
|          ∧
      1 2 ⎕NQ'M' 'Close'
LENGTH ERROR
|      1 2 ⎕NQ'M' 'Close'
|          ∧
      'x' ⎕NQ'M' 'Close'
DOMAIN ERROR
|      'x'⎕NQ'M' 'Close'
|         ∧
      ⎕NQ'M'
DOMAIN ERROR
|      ⎕NQ'M'
|      ∧
      ⎕NQ⊂'M'
DOMAIN ERROR
|      ⎕NQ⊂'M'
|      ∧
      ⎕NQ'M' 'Nope'
DOMAIN ERROR: The event contains an invalid object or event name
|      ⎕NQ'M' 'Nope'
|      ∧
      ⎕NQ'M' (⊂'Close')
DOMAIN ERROR
|      ⎕NQ'M'(⊂'Close')
|      ∧
      ⎕NQ'Nothing' 'Close'
VALUE ERROR: The event contains an invalid object or event name
|      ⎕NQ'Nothing' 'Close'
|      ∧
      ⍝ Events with arguments need them all: MouseDown four numbers; more are not looked at
      2⎕NQ'M' 'MouseDown' 10 10 1
DOMAIN ERROR
|      2 ⎕NQ'M' 'MouseDown' 10 10 1
|        ∧
      ⎕←2⎕NQ'M' 'MouseDown' 10 10 1 0
1
      ⎕←2⎕NQ'M' 'MouseDown' 10 10 1 0 'x'
1
      2⎕NQ'M' 'MouseDown' 10 10 1 'x'
DOMAIN ERROR
|      2 ⎕NQ'M' 'MouseDown' 10 10 1 'x'
|        ∧
      ⍝ Mode 2 performs a method: 0 for a number with no handler, 1 for one whose object is of another kind
      ⎕←2⎕NQ'M' 9
0
      ⎕←2⎕NQ'M' 'Print'
1
      ⍝ Mode 4 raises nothing on an object that is no control; Close performed ends an object, never the Root
      4⎕NQ'M' 'Close'
      ⎕NC'M'
9
      ⍝ Mode 3 calls a method of an OCXControl or OLEClient only: anything else is DOMAIN ERROR before its message is read, and nothing is queued
      3⎕NQ'M' 'MouseDown' 1
DOMAIN ERROR
|      3 ⎕NQ'M' 'MouseDown' 1
|        ∧
      3⎕NQ'M' 'Nope'
DOMAIN ERROR
|      3 ⎕NQ'M' 'Nope'
|        ∧
      3⎕NQ'#' 'Close'
DOMAIN ERROR
|      3 ⎕NQ'#' 'Close'
|        ∧
      3⎕NQ'Nothing' 'Close'
VALUE ERROR
|      3 ⎕NQ'Nothing' 'Close'
|        ∧
      ⎕NQ'M' 'Close' 7 ⋄ ⎕←⎕DQ'M'
 #.M  Close  7
      ⎕←2⎕NQ'#' 'Close'
1
      '#'⎕WG'Type'
Root
      2⎕NQ'#' 'Detach'
DOMAIN ERROR
|      2 ⎕NQ'#' 'Detach'
|        ∧
      2⎕NQ'M' 'Close'
      ⎕NC'M'
0
      ⍝ ⎕DQ of nothing gives ⍬; the Root with no Event list and no Form ends at once
      ⍴⎕←⎕DQ''

0
      ⍴⎕←⎕DQ'#'

0
      ⍝ ⎕DQ waits only for objects of its own thread, and only for classes that can be waited for
      t←{'M2'⎕WC'MsgBox' 'x'}&0 ⋄ ⎕TSYNC t
#.M2
      ⎕DQ'M2'
DOMAIN ERROR: ⎕DQ can only process objects created on the same thread
|      ⎕DQ'M2'
|      ∧
      'N'⎕WC'NameSpace'
      ⎕DQ'N'
DOMAIN ERROR
|      ⎕DQ'N'
|      ∧
      ⎕DQ 'M2' (2 2⍴'ab')
DOMAIN ERROR: ⎕DQ can only process objects created on the same thread
|      ⎕DQ'M2'(2 2⍴'ab')
|      ∧
      ⍝ The method Wait is a ⎕DQ on its object: the message of the event that ended it
      'M'⎕WC'MsgBox' 'x' ('Event' 'MsgBtn1' 1)
      ⎕NQ'M' 'MsgBtn1' 5
      ⎕←2⎕NQ'M' 'Wait'
 #.M  MsgBtn1  5
