#! -q
      ⍝ a fresh profiler: inactive, no mode, nothing collected
      ⎕PROFILE 'state'
 inactive    0 0
      ⍴⎕PROFILE 'data'
0 7
      ⍴⎕PROFILE 'tree'
0 8
      ⍬≡⊃⌽⍬⍴⎕PROFILE 'data'
1
      ⎕PROFILE 'calibrate'
DOMAIN ERROR: No timer in use
|      ⎕PROFILE'calibrate'
|      ∧
      ⍝ keywords in full and without regard to case; options only for start
      ⎕PROFILE 'sta'
DOMAIN ERROR
|      ⎕PROFILE'sta'
|      ∧
      ⎕PROFILE 'starts'
DOMAIN ERROR
|      ⎕PROFILE'starts'
|      ∧
      ⎕PROFILE 'start' 'bogus'
DOMAIN ERROR
|      ⎕PROFILE'start' 'bogus'
|      ∧
      ⎕PROFILE 'start' 'none' 'cpu'
DOMAIN ERROR
|      ⎕PROFILE'start' 'none' 'cpu'
|      ∧
      ⎕PROFILE 'stop' 'none'
DOMAIN ERROR
|      ⎕PROFILE'stop' 'none'
|      ∧
      ⎕PROFILE 'state' 'x'
DOMAIN ERROR
|      ⎕PROFILE'state' 'x'
|      ∧
      ⎕PROFILE 2 5⍴'start'
RANK ERROR
|      ⎕PROFILE 2 5⍴'start'
|      ∧
      ⎕PROFILE 2 1⍴'start' 'none'
RANK ERROR
|      ⎕PROFILE 2 1⍴'start' 'none'
|      ∧
      ⎕PROFILE ⊂⊂'start'
DOMAIN ERROR
|      ⎕PROFILE⊂⊂'start'
|      ∧
      ⎕PROFILE 1 2
DOMAIN ERROR
|      ⎕PROFILE 1 2
|      ∧
      ⎕PROFILE 0⍴⊂'start'
DOMAIN ERROR
|      ⎕PROFILE 0⍴⊂'start'
|      ∧
      ⎕PROFILE 'start' (2 4⍴'none')
RANK ERROR
|      ⎕PROFILE'start'(2 4⍴'none')
|      ∧
      ⍝ the mode cannot change while data are kept
      ⎕PROFILE 'start' 'elapsed'
      ⎕PROFILE 'stop'
      ⎕PROFILE 'start'
DOMAIN ERROR: Cannot change timer without first clearing collected data
|      ⎕PROFILE'start'
|      ∧
      ⎕PROFILE 'start' 'none'
DOMAIN ERROR: Cannot change timer without first clearing collected data
|      ⎕PROFILE'start' 'none'
|      ∧
      ⎕PROFILE 'start' 'ELAPSED'
      2↑⎕PROFILE 'state'
 active  elapsed 
      ⎕PROFILE 'stop'
      ⎕PROFILE 'clear'
      ⎕PROFILE 'state'
 inactive    0 0
      z←⎕PROFILE 'Start' 'Cpu'
      2↑z
 active  CPU 
      s←⎕PROFILE 'state'
      (0≤3⊃s),0≤4⊃s
1 1
      ⎕PROFILE 'clear'
      ⍝ a left argument only with data and tree: column numbers from 1
      1 ⎕PROFILE 'state'
SYNTAX ERROR
|      1 ⎕PROFILE'state'
|        ∧
      1 ⎕PROFILE 'start'
SYNTAX ERROR
|      1 ⎕PROFILE'start'
|        ∧
      8 ⎕PROFILE 'data'
RANK ERROR
|      8 ⎕PROFILE'data'
|        ∧
      (,8) ⎕PROFILE 'data'
DOMAIN ERROR
|      (,8)⎕PROFILE'data'
|          ∧
      (,9) ⎕PROFILE 'tree'
DOMAIN ERROR
|      (,9)⎕PROFILE'tree'
|          ∧
      (,0) ⎕PROFILE 'data'
DOMAIN ERROR
|      (,0)⎕PROFILE'data'
|          ∧
      (,1.5) ⎕PROFILE 'data'
DOMAIN ERROR
|      (,1.5)⎕PROFILE'data'
|            ∧
      (1 1⍴1) ⎕PROFILE 'data'
RANK ERROR
|      (1 1⍴1)⎕PROFILE'data'
|             ∧
      ⍴¨1 7 ⎕PROFILE 'data'
 0  0 
      ⍝ counts: g three times from line 2 of f, once from line 3
      ⎕FX 'r←g x' 'r←x+1'
g
      ⎕FX 'r←f x' 'r←x' 'r←g¨⍳3' 'r←g r'
f
      z←⎕PROFILE 'start' 'none'
      ⊃z
active
      z←f 1
      ⎕PROFILE 'stop'
      ⊃⎕PROFILE 'state'
inactive
      ⎕PROFILE 'data'
 #.g     4 0 0 8  8
 #.g  1  4 0 0 4  4
 #.f     1 0 0 8 16
 #.f  1  1 0 0 1  1
 #.f  2  1 0 0 4 10
 #.f  3  1 0 0 2  4
      ⎕PROFILE 'tree'
0  #.f     1 0 0 8 16
1  #.f  1  1 0 0 1  1
1  #.f  2  1 0 0 4 10
2  #.g     3 0 0 6  6
3  #.g  1  3 0 0 3  3
1  #.f  3  1 0 0 2  4
2  #.g     1 0 0 2  2
3  #.g  1  1 0 0 1  1
      1 2 ⎕PROFILE 'data'
  #.g  #.g  #.f  #.f  #.f  #.f   ¯1 1 ¯1 1 2 3 
      3 3 2 ⎕PROFILE 'data'
 4 4 1 1 1 1  4 4 1 1 1 1  ¯1 1 ¯1 1 2 3 
      1 2 4 ⎕PROFILE 'tree'
 0 1 1 2 3 1 2 3   #.f  #.f  #.f  #.g  #.g  #.f  #.g  #.g   1 1 1 3 3 1 1 1 
      ⎕IO←0
      ⍴¨1 2 ⎕PROFILE 'data'
 6  6 
      ⎕IO←1
      ⍝ collecting goes on with the same mode after a stop
      ⎕PROFILE 'start' 'none'
      z←f 1
      ⎕PROFILE 'stop'
      (⎕PROFILE 'data')[;1 2 3]
 #.g     8
 #.g  1  8
 #.f     2
 #.f  1  2
 #.f  2  2
 #.f  3  2
      ⎕PROFILE 'clear'
      ⍝ a dfn recursing 10 deep: one hit as a function, 10 nested levels in the tree
      ⎕FX 'r←h x' 'r←d x' 'r←r+1'
h
      ⎕FX ,⊂'d←{⍵=1:1 ⋄ 1+∇ ⍵-1}'
d
      ⎕PROFILE 'start' 'none'
      z←h 10
      ⎕PROFILE 'stop'
      (⎕PROFILE 'data')[;1 2 3]
 #.d      1
 #.d  0  10
 #.h      1
 #.h  1   1
 #.h  2   1
      t←⎕PROFILE 'tree'
      t[;1 2 3 4]
 0  #.h     1
 1  #.h  1  1
 2  #.d     1
 3  #.d  0  1
 4  #.d     1
 5  #.d  0  1
 6  #.d     1
 7  #.d  0  1
 8  #.d     1
 9  #.d  0  1
10  #.d     1
11  #.d  0  1
12  #.d     1
13  #.d  0  1
14  #.d     1
15  #.d  0  1
16  #.d     1
17  #.d  0  1
18  #.d     1
19  #.d  0  1
20  #.d     1
21  #.d  0  1
 1  #.h  2  1
      ⎕PROFILE 'clear'
      ⍝ a traditional function recursing 10 deep: 10 hits
      ⎕FX 'r←rec n' 'r←n' '→(n=1)/0' 'r←rec n-1'
rec
      ⎕PROFILE 'start' 'none'
      z←rec 10
      ⎕PROFILE 'stop'
      (⎕PROFILE 'data')[;1 2 3]
 #.rec     10
 #.rec  1  10
 #.rec  2  10
 #.rec  3   9
      1 3 4 ⎕PROFILE 'tree'
 0 1 1 1 2 3 3 3 4 5 5 5 6 7 7 7 8 9 9 9 10 11 11 11 12 13 13 13 14 15 15 15
|       16 17 17 17 18 19 19  ¯1 1 2 3 ¯1 1 2 3 ¯1 1 2 3 ¯1 1 2 3 ¯1 1 2 3 ¯1
|       1 2 3 ¯1 1 2 3 ¯1 1 2 3 ¯1 1 2 3 ¯1 1 2  1 1 1 1 1 1 1 1 1 1 1 1 1 1 
|      1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 
      ⎕PROFILE 'clear'
      ⍝ started inside a function: the running functions are its position
      ⎕FX 'r←k x' 'r←⎕PROFILE ''start'' ''none''' 'r←g x' 'r←g r'
k
      z←k 1
      ⎕PROFILE 'stop'
      ⎕PROFILE 'tree'
0  #.k     0 0 0 5 9
1  #.k  1  0 0 0 1 1
1  #.k  2  1 0 0 2 4
2  #.g     1 0 0 2 2
3  #.g  1  1 0 0 1 1
1  #.k  3  1 0 0 2 4
2  #.g     1 0 0 2 2
3  #.g  1  1 0 0 1 1
      ⎕PROFILE 'clear'
      ⍝ an error in a profiled function leaves it
      ⎕FX 'r←bad x' 'r←x÷0'
bad
      ⎕FX 'r←top x' 'r←bad x'
top
      ⎕PROFILE 'start' 'none'
      top 1
DOMAIN ERROR: Divide by zero
bad[1] r←x÷0
|          ∧
      →
      z←f 1
      ⎕PROFILE 'stop'
      (⎕PROFILE 'tree')[;1 2 3 4]
0  #.f       1
1  #.f    1  1
1  #.f    2  1
2  #.g       3
3  #.g    1  3
1  #.f    3  1
2  #.g       1
3  #.g    1  1
0  #.top     1
1  #.top  1  1
2  #.bad     1
3  #.bad  1  1
      ⎕PROFILE 'clear'
      ⍝ coverage: each function and each line that ran, once
      ⎕PROFILE 'start' 'coverage'
      z←f 1
      z←f 2
      ⎕PROFILE 'stop'
      ⎕PROFILE 'data'
 #.g     1 0 0 0 0
 #.g  1  1 0 0 0 0
 #.f     1 0 0 0 0
 #.f  1  1 0 0 0 0
 #.f  2  1 0 0 0 0
 #.f  3  1 0 0 0 0
      ⎕PROFILE 'tree'
0  #.f     1 0 0 0 0
1  #.f  1  1 0 0 0 0
1  #.f  2  1 0 0 0 0
2  #.g     1 0 0 0 0
3  #.g  1  1 0 0 0 0
1  #.f  3  1 0 0 0 0
2  #.g     1 0 0 0 0
3  #.g  1  1 0 0 0 0
      2↑⎕PROFILE 'state'
 inactive  coverage 
      ⎕PROFILE 'clear'
      ⍝ elapsed time: g's time is inside the inclusive time of the line that called it
      ⎕FX 'r←slow x' 'r←⎕DL 0.02'
slow
      ⎕FX 'r←outer x' 'r←x' 'r←slow¨⍳3' 'r←x'
outer
      ⎕PROFILE 'start' 'elapsed'
      z←outer 1
      ⎕PROFILE 'stop'
      p←⎕PROFILE 'data'
      p[;1 2 3 6 7]
 #.slow      3 6  6
 #.slow   1  3 3  3
 #.outer     1 7 13
 #.outer  1  1 1  1
 #.outer  2  1 4 10
 #.outer  3  1 1  1
      (p[1;4]≥60)∧p[1;5]≥p[1;4]
1
      (p[5;5]≥p[1;5])∧p[3;5]≥p[5;5]
1
      ⎕PROFILE 'clear'
      ⍝ names of different lengths entered from the same place: each its own record,
      ⍝ the short name's found again after the long one's
      ⎕FX 'r←a x' 'r←x'
a
      ⎕FX 'r←abcdefghijklmnopqrst x' 'r←x'
abcdefghijklmnopqrst
      ⎕PROFILE 'start' 'none'
      z←a abcdefghijklmnopqrst a 1
      ⎕PROFILE 'stop'
      (⎕PROFILE 'data')[;1 2 3]
 #.a                        2
 #.a                     1  2
 #.abcdefghijklmnopqrst     1
 #.abcdefghijklmnopqrst  1  1
      ⎕PROFILE 'clear'
      ⍝ a function entered between lines of its caller (here from the session, the
      ⍝ caller stopped before its first line) reopens nothing at its exit: the
      ⍝ caller's own interval stays open, and its time is the caller's, counted once
      ⎕FX 'r←held x' 'r←x' 'r←x'
held
      1 ⎕STOP 'held'
      ⎕PROFILE 'start' 'elapsed'
      held 1

held[1]
      z←slow 0
      z←slow 0
      ⎕PROFILE 'stop'
      p←⎕PROFILE 'data'
      p[;1 2 3 6 7]
 #.slow     2 4 4
 #.slow  1  2 2 2
 #.held     1 1 1
      (p[3;4]≥40)∧p[3;5]=p[3;4]
1
      ⍝ called from no line of it, slow is in no row of the tree
      (⎕PROFILE 'tree')[;1 2 3 4 7 8]
0  #.held    1 1 1
      →
      ⎕PROFILE 'clear'
      ⎕PROFILE 'state'
 inactive    0 0
