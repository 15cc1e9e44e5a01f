#! -q TIMESLICE=0
      ⎕FX 'r←bad x' 'r←÷x' 'r←r+1'
bad
      ⎕FX 'r←mid x' 'r←bad x'
mid
      ⎕FX 'r←waitfor x' 'r←⎕TGET x'
waitfor
      ⎕FX 'r←top x' 'r←⎕TSYNC mid&x'
top
      ⍝ thread 1 waits for a token, thread 2 stopped in a call that thread 0 waits for
      w←waitfor&9
      top 0
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      ⎕TID
2
      )SI
·   bad[1]*
·   mid[1]
&2
·   waitfor[1]
&1
top[1]
      )SINL
·   bad[1]*     x       r
·   mid[1]      x       r
&2
·   waitfor[1]  x       r
&1
top[1]  x       r
      ⍝ the count runs over the joined lines, markers among them
      )SI 2
·   bad[1]*
·   mid[1]
      )SI 3
·   bad[1]*
·   mid[1]
&2
      )SI ¯2
&1
top[1]
      )SINL ¯3
·   waitfor[1]  x       r
&1
top[1]  x       r
      )SI 0
      )SI 99
·   bad[1]*
·   mid[1]
&2
·   waitfor[1]
&1
top[1]
      )SI ¯99
·   bad[1]*
·   mid[1]
&2
·   waitfor[1]
&1
top[1]
      ⍝ one thread's own calls
      )SI -tid=1
waitfor[1]
      )SI -tid=0
top[1]
      )SINL -tid=2 1
bad[1]* x       r
      ⍝ a partial )RESET stays within the running thread's calls
      )RESET 2
partial )RESET cannot cross threads
      )RESET 4
partial )RESET cannot cross threads
      )RESET ¯1
partial )RESET cannot cross threads
      mid 0
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      )SI
·   bad[1]*
·   mid[1]
·   bad[1]*
·   mid[1]
&2
·   waitfor[1]
&1
top[1]
      )RESET 2
      )SI
·   bad[1]*
·   mid[1]
&2
·   waitfor[1]
&1
top[1]
      ⍝ three levels of threads, each made by the one before
      )RESET
      ⎕FX 'r←inner x' 'r←⎕TSYNC bad&x'
inner
      ⎕FX 'r←outer x' 'r←⎕TSYNC inner&x'
outer
      outer 0
DOMAIN ERROR: Divide by zero
bad[1] r←÷x
|         ∧
      ⎕TNUMS
4 0 3
      )SI
·   ·   bad[1]*
·   &4
·   inner[1]
&3
outer[1]
      p←waitfor&5
      )SI
·   ·   ·   waitfor[1]
·   ·   &5
·   ·   bad[1]*
·   &4
·   inner[1]
&3
outer[1]
      )SI ¯4
·   &4
·   inner[1]
&3
outer[1]
      )RESET 1
partial )RESET cannot cross threads
      )RESET
      ⎕TNUMS
0
      )SI
