#! -q TIMESLICE=0
      ⍝ An operand of an APL-coded operator that stops sees its caller's names while it waits
      d←0 ⋄ A←7
      ⎕FX 'r←stops x;t' 't←x+1' 'r←t÷d' 'r←r+A'
stops
      ⎕FX 'r←inner y;A' 'A←100' 'r←(stops@1)⊃y'
inner
      inner ⊂3 6
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      A
100
      ⎕NL 2
A
d
t
x
y
      )SI
stops[2]*
inner[0]
      d←1 ⋄ →⎕LC
104 6
      A
7
      ⎕NL 2
A
d
      ⍝ A name that only the definition has stays out of sight
      )ERASE A
      ⎕FX 'r←halts x' 'r←x÷d'
halts
      ⎕FX 'r←grid y;B' 'B←5' 'r←(halts@(⊂1 2))y'
grid
      d←0
      grid 2 2⍴⍳4
DOMAIN ERROR: Divide by zero
halts[1] r←x÷d
|            ∧
      ⎕NL 2
B
d
x
y
      B
5
      d←4 ⋄ →⎕LC
1 0.5
3 4  
      ⍝ )RESET leaves the globals as they were
      d←0 ⋄ A←7
      inner ⊂3 6
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      grid 2 2⍴⍳4
DOMAIN ERROR: Divide by zero
halts[1] r←x÷d
|            ∧
      )SI
halts[1]*
grid[0]
stops[2]*
inner[0]
      )RESET
      A
7
      ⎕NL 2
A
d
      ⍝ Traps around the operand
      d←0 ⋄ A←7
      ⍝ The caller's "E" runs where the error happened, with the caller's names
      ⎕FX 'r←trapE y;A;⎕TRAP' 'A←100' '⎕TRAP←11 ''E'' ''⎕←A ⋄ d←1 ⋄ →⎕LC''' 'r←(stops@1)y'
trapE
      trapE 3 6
100
104 6
      ⍝ The caller's "C" cuts back to it
      d←0
      ⎕FX 'r←trapC y;A;⎕TRAP' 'A←100' '⎕TRAP←11 ''C'' ''→ERR''' 'r←(stops@1)y' '→0' 'ERR:r←A,⎕EN'
trapC
      trapC 3 6
100 11
      A
7
      ⍝ A trap that does not catch: "S", and "N" with nothing after it
      ⎕FX 'r←trapS y;A;⎕TRAP' 'A←100' '⎕TRAP←11 ''S''' 'r←(stops@1)y'
trapS
      trapS 3 6
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      A
100
      ⎕NL 2
A
d
t
x
y
      d←1 ⋄ →⎕LC
104 6
      d←0
      ⎕FX 'r←trapN y;A;⎕TRAP' 'A←100' '⎕TRAP←(11 ''N'')(5 ''E'' ''''''no'''''')' 'r←(stops@1)y'
trapN
      trapN 3 6
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      A
100
      d←1 ⋄ →⎕LC
104 6
      ⍝ The operand's own ⎕TRAP: one for another error, then "E" and "C", which catch in the operand
      d←0
      ⎕FX 'r←stopsT x;⎕TRAP;t' '⎕TRAP←5 ''E'' ''→0''' 't←x+1' 'r←t÷d' 'r←r+A'
stopsT
      ⎕FX 'r←operandT y;A' 'A←100' 'r←(stopsT@1)y'
operandT
      operandT 3 6
DOMAIN ERROR: Divide by zero
stopsT[3] r←t÷d
|             ∧
      A
100
      ⎕TRAP
  5 E →0  
      d←1 ⋄ →⎕LC
104 6
      d←0
      ⎕FX 'r←stopsE x;⎕TRAP;t' '⎕TRAP←11 ''E'' ''⎕←A ⋄ d←1 ⋄ →⎕LC''' 't←x+1' 'r←t÷d' 'r←r+A'
stopsE
      ⎕FX 'r←operandE y;A' 'A←100' 'r←(stopsE@1)y'
operandE
      operandE 3 6
100
104 6
      d←0
      ⎕FX 'r←stopsC x;⎕TRAP;t' '⎕TRAP←11 ''C'' ''→ERR''' 't←x+1' 'r←t÷d' '→0' 'ERR:r←A+⎕EN'
stopsC
      ⎕FX 'r←operandC y;A' 'A←100' 'r←(stopsC@1)y'
operandC
      operandC 3 6
111 6
      ⍝ A second error while suspended searches again and still leaves the names
      d←0
      trapN 3 6
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      A
100
      )RESET
      A
7
      ⍝ An error guard of a dfn caller
      {A←⍵ ⋄ 11::A,⎕EN ⋄ (stops@1)3 6}50
50 11
      ⍝ Nested operators: each definition's names stay out of sight
      ⎕FX 'r←nest y;A' 'A←100' 'r←((stops@1)@1 2)y'
nest
      nest 3 6 9
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      A
100
      ⎕NL 2
A
d
t
x
y
      )SI
stops[2]*
nest[0]
      d←1 ⋄ →⎕LC
104 6 9
      ⎕FX 'r←nestN y;A;⎕TRAP' 'A←100' '⎕TRAP←11 ''N''' 'r←((stops@1)@1 2)y'
nestN
      d←0
      nestN 3 6 9
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      A
100
      d←1 ⋄ →⎕LC
104 6 9
      ⍝ A dfn operand
      ⎕FX 'r←dfnop y;A' 'A←100' 'r←({t←⍵+1 ⋄ s←t÷d ⋄ s+A}@1)y'
dfnop
      d←0
      dfnop 3 6
DOMAIN ERROR: Divide by zero
dfnop[2] r←({t←⍵+1 ⋄ s←t÷d ⋄ s+A}@1)y
|                        ∧
      A
100
      ⎕NL 2
A
d
y
      d←1 ⋄ →⎕LC
104 6
      ⍝ A thread that stops in an operand; the session moves to it
      d←0
      ⎕FX 'r←inner y;A' 'A←100' 'r←(stops@1)y'
inner
      inner&3 6
1
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      ⎕TID
1
      A
100
      d←1 ⋄ →⎕LC
104 6
      ⎕TID
0
      A
7
      ⍝ A thread started by the operand sees the caller's names
      d←0
      ⎕FX 'r←spawn y;A' 'A←100' 'r←({⎕TSYNC stops&⍵}@1)y'
spawn
      spawn 3 6
DOMAIN ERROR: Divide by zero
stops[2] r←t÷d
|            ∧
      ⎕TID
2
      A
100
      d←1 ⋄ →⎕LC
104 6
      ⎕TID
0
      )SI
      A
7
