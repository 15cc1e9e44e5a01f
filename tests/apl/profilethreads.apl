#! -q TIMESLICE=0
#in a fresh directory
      ⍝ every APL thread keeps its own place in the profile: f runs in a
      ⍝ thread of its own while both, in thread 0, runs g (a switch at every line)
      ⎕FX 'f x;i' ':For i :In ⍳3' 'i←i' ':EndFor'
f
      ⎕FX 'g;i' ':For i :In ⍳2' 'i←i' ':EndFor'
g
      ⎕FX 'both;t' 't←f&1' 'g' '⎕TSYNC t'
both
      ⎕PROFILE 'start' 'none'
      both
      ⍉↑1 2 3 6 ⎕PROFILE 'data'
 #.g     ¯1 1 6
 #.g      1 1 1
 #.g      2 2 2
 #.g      3 2 2
 #.both  ¯1 1 5
 #.both   1 1 1
 #.both   2 1 2
 #.both   3 1 1
 #.f     ¯1 1 8
 #.f      1 1 1
 #.f      2 3 3
 #.f      3 3 3
      ⍉↑1 2 3 4 ⎕PROFILE 'tree'
0  #.f     ¯1 1
1  #.f      1 1
1  #.f      2 3
1  #.f      3 3
0  #.both  ¯1 1
1  #.both   1 1
1  #.both   2 1
2  #.g     ¯1 1
3  #.g      1 1
3  #.g      2 2
3  #.g      3 2
1  #.both   3 1
      hits←1 2 3 ⎕PROFILE 'data'
      ⍝ the counts are the same whatever the timer
      ⎕PROFILE 'clear'
      ⎕PROFILE 'start' 'CPU'
      both
      hits≡1 2 3 ⎕PROFILE 'data'
1
      ⎕PROFILE 'clear'
      ⎕PROFILE 'start' 'elapsed'
      both
      hits≡1 2 3 ⎕PROFILE 'data'
1
      ⎕PROFILE 'clear'
      ⍝ dfns: each statement to its own dfn
      ⎕FX 'a←{' 'x←⍵' 'y←x' 'y' '}'
a
      ⎕FX 'b←{' 'x←⍵' 'x' '}'
b
      ⎕PROFILE 'start' 'none'
      t←a&1 ⋄ b 2 ⋄ ⎕TSYNC t
2
1
      ⍉↑1 2 3 4 ⎕PROFILE 'tree'
0  #.a  ¯1 1
1  #.a   1 1
1  #.a   2 1
1  #.a   3 1
0  #.b  ¯1 1
1  #.b   1 1
1  #.b   2 1
      ⎕PROFILE 'clear'
      ⍝ a thread killed in a function: the killer's lines stay its own, and
      ⍝ the killed function's open interval is closed
      ⎕FX 'w x' '⎕TGET 7' 'x←x'
w
      ⎕FX 'k t' '⎕TKILL t' 't←t'
k
      ⎕PROFILE 'start' 'none'
      k w&1
      ⍉↑1 2 3 6 ⎕PROFILE 'data'
 #.k  ¯1 1 3
 #.k   1 1 1
 #.k   2 1 1
 #.w  ¯1 1 1
      ⍝ clear forgets every thread's place: a thread waiting in w when
      ⍝ collecting starts again is placed by its own frames
      ⎕PROFILE 'clear'
      ⎕PROFILE 'start' 'none'
      t←w&1
      ⎕PROFILE 'clear'
      ⎕PROFILE 'start' 'none'
      ⎕TSYNC t⊣⎕TPUT 7
7
      ⍉↑1 2 3 ⎕PROFILE 'data'
 #.w  ¯1 0
 #.w   1 0
 #.w   2 1
      ⍝ and so does a load
      )SAVE profws
profws.vws saved TIME
      ⎕PROFILE 'clear'
      ⎕PROFILE 'start' 'none'
      both
      )LOAD profws
DIR/profws.vws saved TIME
      ⎕PROFILE 'state'
 inactive    0 0
      ⍴⎕PROFILE 'data'
0 7
      ⎕PROFILE 'start' 'none'
      both
      hits≡1 2 3 ⎕PROFILE 'data'
1
