#! -q
      ⍝ A callback runs with the event's message and the binding's left argument; its result 1 lets the default processing go on
      ⎕FX'r←cb m' '⎕←''cb:''m' 'r←1'
cb
      ⎕FX'r←a cbl m' '⎕←''cbl:''a m' 'r←0'
cbl
      'M'⎕WC'MsgBox' 'Hi' ('Event' ('MsgBtn1' 'cb') ('MsgBtn2' 'cbl' 42) ('Close' 1))
      ⎕NQ'M' 'MsgBtn1' ⋄ ⎕NQ'M' 'MsgBtn2' 'x' ⋄ ⎕NQ'M' 'Close'
      ⎕←⎕DQ'M'
 cb:   #.M  MsgBtn1  
 cbl:  42   #.M  MsgBtn2 x 
 #.M  Close 
      ⍝ Mode 1 runs the event now and gives its message
      ⎕←1⎕NQ'M' 'MsgBtn1' 7
 cb:   #.M  MsgBtn1  7 
 #.M  MsgBtn1  7
      ⍝ A callback whose result is another message replaces the event: here a Close that ends the object
      ⎕FX'r←repl m' 'r←''M'' ''Close'''
repl
      'M'⎕WS'Event' 'MsgBtn3' 'repl'
      ⎕←1⎕NQ'M' 'MsgBtn3'
M Close 
      ⎕NC'M'
0
      ⍝ A returned message is checked as ⎕NQ checks it
      'M'⎕WC'MsgBox' 'Hi' ('Event' 'MsgBtn1' 'badmsg')
      ⎕FX'r←badmsg m' 'r←''M'' ''MouseDown'' 1'
badmsg
      1⎕NQ'M' 'MsgBtn1'
DOMAIN ERROR
|      1 ⎕NQ'M' 'MsgBtn1'
|        ∧
      ⍝ A callback that is not defined: a line on the Status output and VALUE ERROR
      'M'⎕WC'MsgBox' 'Hi' ('Event' 'MsgBtn1' 'Nope')
      ⎕NQ'M' 'MsgBtn1'
      ⎕DQ'M'
#.M: Callback 'Nope' is not a defined function
VALUE ERROR
|      ⎕DQ'M'
|      ∧
      'M'⎕WS'Event' 'MsgBtn1' 'vv'
      vv←1
      1⎕NQ'M' 'MsgBtn1'
#.M: Callback 'vv' is not a defined function
VALUE ERROR
|      1 ⎕NQ'M' 'MsgBtn1'
|        ∧
      ⍝ An error in a callback stops there, above the ⎕DQ
      'M'⎕WC'MsgBox' 'Hi' ('Event' ('MsgBtn1' 'bad') ('Close' 1))
      ⎕FX'r←bad m' 'r←1÷0'
bad
      ⎕NQ'M' 'MsgBtn1' ⋄ ⎕NQ'M' 'Close'
      ⎕DQ'M'
DOMAIN ERROR: Divide by zero
bad[1] r←1÷0
|          ∧
      )SI
bad[1]*
      →
      )SI
      ⍝ The Close queued behind the failed callback is still there
      ⎕←⎕DQ'M'
 #.M  Close 
      ⍝ A dfn in a namespace serves as a callback and runs there
      'M'⎕WC'MsgBox' 'Hi' ('Event' 'Close' 1)
      ns←⎕NS'' ⋄ ns.f←{⎕←'in ns:'(⍕⎕THIS) ⋄ 1}
      'M'⎕WS'Event' 'MsgBtn2' 'ns.f'
      1⎕NQ'M' 'MsgBtn2'
 in ns:  #.[Namespace] 
      ⍝ An expression after ⍎ runs in the object's namespace
      n←0
      'M'⎕WS'Event' 'MsgBtn3' '⍎#.n←#.n+1'
      ⎕NQ'M' 'MsgBtn3' ⋄ ⎕NQ'M' 'MsgBtn3' ⋄ ⎕NQ'M' 'Close'
      z←⎕DQ'M' ⋄ n
2
      ⍝ A callback named with & runs in a new thread while ⎕DQ goes on to the Close
      seen←⍬
      'M'⎕WS'Event' 'MsgBtn1' 'th&'
      ⎕FX'th m' '#.seen←m ⎕TID'
th
      ⎕NQ'M' 'MsgBtn1' ⋄ ⎕NQ'M' 'Close'
      z←⎕DQ'M' ⋄ ⍬≡seen
1
      ⎕TSYNC ⎕TNUMS~0
      (⊃seen) (0≠2⊃seen)
  #.M  MsgBtn1   1
      ⍝ While ⎕DQ waits with nothing queued, other threads run: a callback's thread queues the Close that ends the wait, and so does a thread begun before it
      'M'⎕WS'Event' 'MsgBtn1' 'closer&'
      ⎕FX'closer m' '#.seen←⎕TID' '⎕NQ''M'' ''Close'' ''by callback'''
closer
      ⎕NQ'M' 'MsgBtn1' ⋄ ⎕←⎕DQ'M'
 #.M  Close  by callback 
      0≠seen
1
      ⎕FX'closeby t' '⎕NQ''M'' ''Close'' t'
closeby
      t←closeby&'by thread' ⋄ ⎕←⎕DQ'M'
 #.M  Close  by thread 
      ⍝ A wait that gave way returns its result where it was asked for
      t←closeby&'each' ⋄ ⎕←⎕DQ¨⊂⊂'M'
  #.M  Close  each  
      t←closeby&'unused' ⋄ ⎕DQ'M' ⋄ 'after'
after
      ⍝ Idle is made for the Root's callback only while nothing else is queued
      k←0
      ⎕FX'idle m' '#.k+←1' '→(#.k<3)⍴0' '⎕NQ''M'' ''Close'''
idle
      '#'⎕WS'Event' 'Idle' 'idle'
      ⎕←⎕DQ'M'
 #.M  Close 
      k
3
      '#'⎕WS'Event' 'All' 0
      '#'⎕WG'Event'
0 0
      ⍝ An error in an expression is reported once and ends the ⎕DQ; the events behind it stay queued
      'M'⎕WS'Event' 'MsgBtn1' '⍎1÷0'
      ⎕NQ'M' 'MsgBtn1' ⋄ ⎕NQ'M' 'Close'
      ⎕DQ'M'
⍎DOMAIN ERROR: Divide by zero
|      1÷0
|       ∧
      ⎕←⎕DQ'M'
 #.M  Close 
      ⍝ Each APL thread has its own queue: a thread's ⎕DQ sees its object's events, not those queued meanwhile for the first thread's
      'M'⎕WC'MsgBox' 'x' ('Event' 'Close' 1)
      f←{'T'⎕WC'MsgBox' 'x' ('Event' 'Close' 1) ⋄ ⎕NQ'T' 'Close' 'from T' ⋄ _←⎕DL 0.1 ⋄ ⎕DQ'T'}
      t←f&0 ⋄ ⎕NQ'M' 'Close' 'from M' ⋄ ⎕TSYNC t
 #.T  Close  from T 
      ⎕←⎕DQ'M'
 #.M  Close  from M 
      ⍝ A ⎕DQ takes the events of the objects it waits on only: the others' stay queued until a ⎕DQ that names them
      'M1'⎕WC'MsgBox' 'a' ('Event' ('MsgBtn1' 'cb') ('Close' 1))
      'M2'⎕WC'MsgBox' 'b' ('Event' 'Close' 1)
      ⎕NQ'M1' 'MsgBtn1' ⋄ ⎕NQ'M2' 'Close' ⋄ ⎕←⎕DQ'M2'
 #.M2  Close 
      ⎕NQ'M1' 'Close' ⋄ ⎕←⎕DQ'M1'
 cb:   #.M1  MsgBtn1  
 #.M1  Close 
      ⍝ A ⎕DQ on the Root does not take a MsgBox's events
      ⎕NQ'M1' 'MsgBtn1' ⋄ ⎕NQ'#' 'Close' ⋄ '#'⎕WS'Event' 'Close' 1 ⋄ ⎕←⎕DQ'#'
 #  Close 
      '#'⎕WS'Event' 'Close' 0 ⋄ ⎕NQ'M1' 'Close' ⋄ ⎕←⎕DQ'M1'
 cb:   #.M1  MsgBtn1  
 #.M1  Close 
