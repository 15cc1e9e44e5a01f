#! -q TIMESLICE=0
      ⎕FX 'r←f x' 'r←x+1'
f
      ⎕FX 'r←w x' 'r←⎕TGET x'
w
      ⎕FX 'p x' 'c&x' '⎕TGET 99'
p
      ⎕FX 'c x' '⎕TGET 98'
c
      ⍝ the thread table: number, state (17 at the session) and flags (16 the session's)
      2500⌶0
0 17 16
      ⍝ captions: the number and, when it has one, the thread's name
      2505⌶0
Tid:0
      f&¨1 2
1 2
3
2
      {⎕TNAME←'worker' ⋄ 2505⌶⍵}&0
3
Tid:3 (worker)
      {2505⌶⍵}&0
4
Tid:4
      ⎕TNAME←'session'
      2505⌶0
Tid:0 (session)
      ⎕TNAME←''
      2505⌶0
Tid:0
      ⍝ ⎕TSYNC: nothing to wait for gives no result
      ⎕TSYNC ⍬
      ⎕TSYNC 99
      r←⎕TSYNC 99
VALUE ERROR: No result was provided when the context expected one
|      r←⎕TSYNC 99
|        ∧
      r←⎕TSYNC ⍬
VALUE ERROR: No result was provided when the context expected one
|      r←⎕TSYNC ⍬
|        ∧
      ⎕TSYNC f&5
6
      ⎕TSYNC f&¨1 2
2 3
      m←⎕TSYNC 2 2⍴f&¨10 20 30 40
      ⍴m
2 2
      m
11 21
31 41
      ⎕TSYNC ⊂⍬
DOMAIN ERROR
|      ⎕TSYNC⊂⍬
|      ∧
      ⍝ a matrix with a missing thread: no result
      ⎕TSYNC 2 1⍴(f&1),99
      ⍝ waiting for itself or for a waiter
      ⎕TSYNC ⎕TID
DEADLOCK
|      ⎕TSYNC ⎕TID
|      ∧
      ⎕TSYNC 0 1
DEADLOCK
|      ⎕TSYNC 0 1
|      ∧
      ⎕FX 'r←waitfor x' 'r←⎕TSYNC x'
waitfor
      a←w&7 ⋄ b←waitfor&a
      ⎕TREQ a
7
      ⍝ b waits in ⎕TSYNC (19), a in ⎕TGET (29)
      {⍵[⍋⍵;]}2500⌶0
 0 17 16
13 29  0
14 19  0
      ⎕TSYNC b⊣⎕TPUT 7
7
      ⍝ a thread that ends without a result leaves none
      ⎕FX 'none x' 'x←x'
none
      ⎕TSYNC none&1
      ⎕TSYNC 1.5
DOMAIN ERROR
|      ⎕TSYNC 1.5
|      ∧
      ⎕TSYNC 'a'
DOMAIN ERROR
|      ⎕TSYNC'a'
|      ∧
      ⍝ ⎕TKILL
      ⎕TKILL 0
      ⎕TNUMS
0
      q←p&0
17
      {⍵[⍋⍵]}⎕TNUMS
0 16 17
      ⎕TCNUMS q
17
      ⎕←0 ⎕TKILL q
16
      {⍵[⍋⍵]}⎕TNUMS
0 17
      ⎕TCNUMS 0
17
      ⎕TREQ ⎕TCNUMS 0
98
      ⎕TKILL ⎕TCNUMS 0
      ⎕TNUMS
0
      q←p&0
19
      {⍵[⍋⍵]}⎕TNUMS
0 18 19
      {⍵[⍋⍵]}⎕TKILL q
18 19
      ⎕TNUMS
0
      ⎕TKILL 12345
      1 0 ⎕TKILL 1
LENGTH ERROR
|      1 0 ⎕TKILL 1
|          ∧
      2 ⎕TKILL 1
DOMAIN ERROR
|      2 ⎕TKILL 1
|        ∧
      ⎕TCNUMS ⍬

      ⍝ a thread that kills itself ends there
      ⎕FX 'r←selfkill x' '⎕TKILL ⎕TID' 'r←''not here'''
selfkill
      ⎕TSYNC selfkill&0
      ⎕TNUMS
0
