#! -q
      ⍝ a function with lines 0 to 5
      ⎕FX 'r←f x' 'r←x' 'r←r+1' 'r←r+2' 'r←r+3' 'r←r+4'
f
      ⍝ ⎕STOP and ⎕TRACE set and report the marked lines, in order
      z←1 3 ⎕STOP 'f' ⋄ z
1 3
      ⎕STOP 'f'
1 3
      ⍬ ⎕STOP 'f'
      ⎕STOP 'f'

      3 1 3 9 ¯1 ⎕STOP 'f'
      2 ⎕TRACE 'f'
      ⎕TRACE 'f'
2
      ⎕STOP 'f'
1 3
      ⍝ lines outside the function are ignored
      5 6 ⎕STOP 'f'
      z←⍬ ⎕STOP 'f' ⋄ z

      ⍝ marks do not change what the function does
      f 10
f[2] 11
20
      ⍝ ⎕MONITOR: the monitored lines with their counts, 0 × 5 for a function without
      2 4 ⎕MONITOR 'f'
      ⍴⎕MONITOR 'f'
2 5
      (⎕MONITOR 'f')[;1 5]
2 0
4 0
      ⍝ one run counts each monitored line once
      z←f 1
f[2] 2
      (⎕MONITOR 'f')[;1 2 5]
2 1 0
4 1 0
      ⍬ ⎕MONITOR 'f'
      ⍴⎕MONITOR 'f'
0 5
      d←{⍵}
      ⍴⎕MONITOR 'd'
0 5
      ⍴1 ⎕TRACE 'd'
0
      ⍴⎕STOP 'd'
0
      ⍝ errors: a name that is no function, no name, rank, line numbers that are not small integers
      v←1
      ⎕STOP 'v'
DOMAIN ERROR
|      ⎕STOP'v'
|      ∧
      ⎕STOP 'undefined'
DOMAIN ERROR
|      ⎕STOP'undefined'
|      ∧
      ⎕STOP 2 2⍴'ff'
RANK ERROR
|      ⎕STOP 2 2⍴'ff'
|      ∧
      ⎕STOP 1 2
DOMAIN ERROR
|      ⎕STOP 1 2
|      ∧
      1.5 ⎕STOP 'f'
DOMAIN ERROR
|      1.5 ⎕STOP'f'
|          ∧
      'a' ⎕STOP 'f'
DOMAIN ERROR
|      'a'⎕STOP'f'
|         ∧
      40000 ⎕STOP 'f'
DOMAIN ERROR
|      40000 ⎕STOP'f'
|            ∧
      ⎕FX 'r←g' 'r←1'
g
      ⍝ ⎕LOCK: the lock only grows; marks go
      z←1 ⎕LOCK 'f' ⋄ z
1
      z←2 ⎕LOCK 'f' ⋄ z
3
      ⎕STOP 'f'

      1 ⎕STOP 'f'
      ⎕TRACE 'f'

      ⍴⎕MONITOR 'f'
0 5
      f 1
11
      ⎕FX 'r←h' 'r←1'
h
      1 ⎕STOP 'h'
      z←0 ⎕LOCK 'h' ⋄ z
0
      ⎕STOP 'h'

      z←1 ⎕STOP 'h' ⋄ z
1
      ⎕FX 'r←k' 'r←1'
k
      z←2 ⎕LOCK 'k' ⋄ z
2
      z←1 ⎕STOP 'k' ⋄ z
1
      z←⎕LOCK 'k' ⋄ z
3
      z←⎕LOCK 'd' ⋄ z
0
      ⎕LOCK 'v'
DOMAIN ERROR
|      ⎕LOCK'v'
|      ∧
      (1 2) ⎕LOCK 'g'
LENGTH ERROR
|      (1 2)⎕LOCK'g'
|           ∧
      4 ⎕LOCK 'g'
DOMAIN ERROR
|      4 ⎕LOCK'g'
|        ∧
      ¯1 ⎕LOCK 'g'
DOMAIN ERROR
|      ¯1 ⎕LOCK'g'
|         ∧
      0.5 ⎕LOCK 'g'
DOMAIN ERROR
|      0.5 ⎕LOCK'g'
|          ∧
      ⍬ ⎕LOCK 'g'
LENGTH ERROR
|      ⍬ ⎕LOCK'g'
|        ∧
      ⍝ ⎕REFS: the names a function uses, its own among them, sorted
      ⎕FX 'r←Uses x;loc' 'loc←x+Glob' 'r←f loc' 'lab:r←r,lab'
Uses
      ⎕REFS 'Uses'
Glob
Uses
f   
lab 
loc 
r   
x   
      ⍴⎕REFS 'f'
1 1
      1 ⎕LOCK 'Uses'
      ⎕REFS 'Uses'
Uses
      der←+/
      ⍴⎕REFS 'der'
0 0
      ⎕REFS 'v'
DOMAIN ERROR
|      ⎕REFS'v'
|      ∧
      q←{a←⍵ ⋄ a+Glob2}
      ⎕REFS 'q'
Glob2
a    
q    
      ⍝ marks act when the function runs: a stop suspends before its line
      ⎕FX 'r←m x' 'r←x' 'r←r+1' 'r←r+2' 'r←r+3' 'r←r+4'
m
      z←4 ⎕STOP 'm'
      m 5

m[4]
      ⎕LC
4
      r
8
      ⍝ resumed at the stopped line, the function runs past its stop
      →⎕LC
15
      ⍝ and stops there again on the next call
      m 7

m[4]
      →
      ⍬ ⎕STOP 'm'
      ⍝ a trace writes the line's value after its name and line number
      2 3 5 ⎕TRACE 'm'
      m 10
m[2] 11
m[3] 13
m[5] 20
20
      z←m 20
m[2] 21
m[3] 23
m[5] 30
      ⍬ ⎕TRACE 'm'
      ⎕FX 'r←tb x' 'r←x' '→(x>0)/3' 'r←r×2'
tb
      z←1 2 3 ⎕TRACE 'tb'
      tb 1
tb[1] 1
tb[2]
tb[3] 2
2
      tb 0
tb[1] 0
tb[2]
tb[3] 0
0
      ⍝ a monitor counts the runs of its lines and their milliseconds
      ⎕FX 'r←mon x' 'r←x' 'r←⎕DL 0.02' '→(x>0)/5' 'r←0' 'r←r+1'
mon
      z←2 3 4 5 ⎕MONITOR 'mon'
      z←mon 1
      z←mon 0
      z←mon 1
      (⎕MONITOR 'mon')[;1 2 5]
2 3 0
3 3 0
4 1 0
5 3 0
      20≤(⎕MONITOR 'mon')[1;4]
1
      ⍝ setting the lines again starts the counts from zero
      z←2 ⎕MONITOR 'mon'
      ⎕MONITOR 'mon'
2 0 0 0 0
      ⍝ an error on a monitored line leaves its function with the counts kept
      ⎕FX 'r←err x' 'r←x' 'r←÷x'
err
      z←1 2 ⎕MONITOR 'err'
      z←err 0
DOMAIN ERROR: Divide by zero
err[2] r←÷x
|         ∧
      →
      (⎕MONITOR 'err')[;1 2 5]
1 1 0
2 1 0
      ⍝ marks set after a suspension was cleared: the function is copied before it changes
      z←2 ⎕STOP 'err' ⋄ z
2
      ⎕STOP 'err'
2
