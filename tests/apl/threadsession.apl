#! -q TIMESLICE=0
      ⎕FX 'r←bad x' 'r←÷x' 'r←r+1'
bad
      ⍝ an error stops a thread: the session moves to it
      bad&0
1
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      ⎕TID
1
      ⎕SI
 bad 
      ⎕TNUMS
1 0
      ⍝ the session's lines run in that thread: resuming it there
      x←1
      →1
2
      ⎕TID
0
      ⎕TNUMS
0
      ⍝ clearing its state indicator ends it; the session goes back
      bad&0
2
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      ⎕TID
2
      →
      ⎕TID
0
      ⎕TNUMS
0
      ⍝ with two stopped threads the session goes to the other one
      bad&0 ⋄ bad&0
3
4
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      ⎕TID
3
      →
      ⎕TID
4
      →
      ⎕TID
0
      ⍝ )TID moves the session to a thread by hand
      )TID
is 0
      )TID 99
Can't switch, this thread is 0
      bad&0
5
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      )TID 0
was 5
      ⎕TID
0
      ⎕SI

      ⍝ )SI and )SINL show another thread's state indicator by its number
      )SI -tid=5
bad[1]*
      )SINL -tid=5
bad[1]* x       r
      )SI -tid=5 ¯1
bad[1]*
      )SI -tid=5 0
      )SI -tid=0
      )SI -tid=99
invalid tid specified
      )SI -tid
option requires a parameter: tid
      ⎕TID
0
      )TID 5
was 0
      ⎕TID
5
      ⎕SI
 bad 
      →
      ⎕TID
0
      )TID abc
invalid parameter
      ⍝ a thread stopped inside :Hold keeps its token until it is cleared
      ⎕FX 'holder x' ':Hold ''T''' 'x←÷x' ':EndHold'
holder
      ⎕FX 'r←waiter x' ':Hold ''T''' 'r←''got it''' ':EndHold'
waiter
      holder&0
6
DOMAIN ERROR: Divide by zero
holder[2] x←÷x
|            ∧
      waiter&0
7
      ⎕TID
6
      )HOLDS
T:      6       7
      →
got it
      )HOLDS
      ⎕TID
0
      ⍝ a thread that waits stops where it waits, and the session goes to it
      ⎕FX 'r←waitfor x' 'r←⎕TGET x'
waitfor
      waitfor&7
8
      )TID 8
was 0
INTERRUPT
      ⎕TID
8
      ⎕SI
 waitfor 
      )TID 0
was 8
      ⎕TID
0
      ⍝ a thread that has ended cannot be attached
      ⎕TKILL 8
      )TID 8
Can't switch, this thread is 0
      ⍝ )RESET from a stopped thread that thread 0 waits for leaves thread 0 alone at the session
      ⎕FX 'r←waitfor2 x' 'r←⎕TGET x'
waitfor2
      w←waitfor2&9
      ⎕TSYNC bad&0
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      ⎕TID
10
      )RESET
      ⎕TID ⋄ ⎕TNUMS ⋄ ⎕SI
0
0

      'the session reads on'
the session reads on
      ⍝ a thread with no frames of its own left after its error ends, unless the session's thread waits
      ⍝ for it: then it stops at the session as one with frames does, and the threads that wait go on waiting
      {÷0}&1
11
DOMAIN ERROR: Divide by zero
|      {÷0}&1
|       ∧
      ⎕TNUMS
0
      ⎕FX 'z←getter x' 'z←{⎕TGET ⍵}&x'
getter
      {t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0
SYNTAX ERROR
|      {t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0
|                                ∧
      'the session reads on'
the session reads on
      ⎕TID
13
      ⎕TNUMS
13 12 0
      2500⌶0
13 17 16
12 29  0
 0 19  0
      )SI
&13
·   {}[1]
&12
{}[0]
      ⍝ lines run in the stopped thread: an error there leaves it stopped, →5 does nothing, a call comes back to the line
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      →5
      ⎕FX 'r←twice x' 'r←2×x'
twice
      1+twice 3
7
      ⎕TID
13
      ⍝ the token lets the waiting thread end; clearing the stopped thread ends it, and thread 0's ⎕TSYNC, which
      ⍝ has no result from it
      ⎕TPUT 99
      2500⌶0
13 17 16
 0 19  0
      →
VALUE ERROR: No result was provided when the context expected one
|      {t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0
|                      ∧
      ⎕TID
0
      ⎕TNUMS
0
      ⍝ a thread that thread 0 alone waits for stops there too
      ⎕TSYNC {÷⍵}&0
DOMAIN ERROR: Divide by zero
|      ⎕TSYNC{÷⍵}&0
|             ∧
      ⎕TID
14
      →
      ⎕TID
0
