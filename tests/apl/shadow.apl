#! -q
      ⍝ ⎕SHADOW in a function localises its names until the function ends
      A←'a' ⋄ B←'b' ⋄ C←'c'
      ⎕FX 'r←f' 'r←⎕SHADOW ''A B C''' 'r←r,⎕NC 3 1⍴''ABC''' 'A←1 ⋄ B←2 ⋄ C←3' 'r←r,A+B+C'
f
      f
1 1 1 0 0 0 6
      A B C
abc
      ⍝ the result is shy
      ⎕FX 'g' '⎕SHADOW ''A''' 'A←⍳3'
g
      g
      A
a
      ⍝ matrix rows are joined by blanks; a nested vector gives one row per item
      ⎕FX 'r←h' 'r←⎕SHADOW 2 3⍴''A BC D''' 'A←B←C←D←0' 'r←r,⎕NC 4 1⍴''ABCD'''
h
      h
1 1 1 1 2 2 2 2
      A B C
abc
      ⎕NC 'D'
0
      ⎕FX 'r←k' 'r←⎕SHADOW ''A'' ''B C''' 'A←B←C←0'
k
      k
1 1 1
      A B C
abc
      ⍝ a dfn shadows for its own call
      {⎕SHADOW 'A' ⋄ A←⍵ ⋄ A}5
5
      A
a
      ⍝ in the session it has no lasting effect
      ⎕SHADOW 'A'
      A
a
      z←⎕SHADOW 'A'
      z
1
      ⍴⎕SHADOW ''
0
      ⍝ a system variable starts with its value and gets it back
      ⎕FX 'r←io' 'r←⎕SHADOW ''⎕IO''' 'r←r,⎕IO' '⎕IO←0' 'r←r,⍳2'
io
      io
1 1 0 1
      ⎕IO
1
      ⍝ errors: ⎕SE and ⎕DMX, what is no name, rank above 2, no characters
      ⎕SHADOW '⎕SE'
DOMAIN ERROR
|      ⎕SHADOW'⎕SE'
|      ∧
      ⎕SHADOW '⎕DMX'
DOMAIN ERROR
|      ⎕SHADOW'⎕DMX'
|      ∧
      ⎕SHADOW '1'
DOMAIN ERROR
|      ⎕SHADOW'1'
|      ∧
      ⎕SHADOW 'A+B'
DOMAIN ERROR
|      ⎕SHADOW'A+B'
|      ∧
      ⎕SHADOW '⎕NOPE'
DOMAIN ERROR
|      ⎕SHADOW'⎕NOPE'
|      ∧
      ⎕SHADOW 1 2
DOMAIN ERROR
|      ⎕SHADOW 1 2
|      ∧
      ⎕SHADOW 2 2 2⍴'A'
DOMAIN ERROR
|      ⎕SHADOW 2 2 2⍴'A'
|      ∧
      ⎕SHADOW 'A' 1
DOMAIN ERROR
|      ⎕SHADOW'A' 1
|      ∧
      ⍝ a failing name localises nothing
      ⎕FX 'r←bad' '⎕SHADOW ''A 1''' 'r←A'
bad
      bad
DOMAIN ERROR
bad[1] ⎕SHADOW'A 1'
|       ∧
      →
      A
a
      ⍝ a name given twice is shadowed twice and gets its value back
      ⎕FX 'r←twice' 'r←⎕SHADOW ''A A''' 'A←0'
twice
      twice
1 1
      A
a
      ⍝ a suspended function keeps the shadowing until it is cut back
      ⎕FX 'stop' '⎕SHADOW ''A''' 'A←7' '÷0'
stop
      stop
DOMAIN ERROR: Divide by zero
stop[3] ÷0
|        ∧
      A
7
      →
      A
a
