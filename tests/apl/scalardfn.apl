#! -q
#in a fresh directory
      ⍝ dfns of guards and results over whole-number scalars: the same results, types, errors and state indicator whichever way they run
      fib←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2} ⋄ fib¨0 1 2 10 20
0 1 1 55 6765
      (⎕DR fib 1)(⎕DR fib 12)(⎕DR fib 25)(fib 25)
83 163 323 75025
      v←1 70000 ⋄ (⎕DR v)(⎕DR fib 1⊃v)
323 83
      lt←{⍵<2} ⋄ eq←{⍺=⍵} ⋄ (lt 1)(⎕DR lt 1)(3 eq 3)(⎕DR 3 eq 4)
1 83 1 83
      k←{⍵=0:1 ⋄ 7} ⋄ (k 0)(⎕DR k 0)(k 5)
1 83 7
      mm←{(⍺⌈⍵)-⍺⌊⍵} ⋄ 3 mm 10 ⋄ ¯4 mm 6
7
10
      ack←{⍺=0:⍵+1 ⋄ ⍵=0:(⍺-1)∇ 1 ⋄ (⍺-1)∇ ⍺ ∇ ⍵-1} ⋄ 2 ack 3
9
      ⍝ a result beyond 32 bits: a float, or a decimal under ⎕FR 1287
      sq←{⍵×⍵} ⋄ (sq 46340)(⎕DR sq 46340)(sq 46341)(⎕DR sq 46341)
2147395600 323 2147488281 645
      ⎕FR←1287 ⋄ (⎕DR sq 46341) ⋄ ⎕FR←645
1287
      grow←{⍵>2000000000:⍵ ⋄ ∇⍵+⍵} ⋄ grow 3
3221225472
      ⍝ float and character arguments, a float constant
      (fib 10.0)(⎕DR fib 10.0)(fib 3.5)
55 83 3.5
      fib 'a'
DOMAIN ERROR
|      fib←{⍵<2:⍵ ⋄ (∇ ⍵-1)+∇ ⍵-2} ⋄ fib¨0 1 2 10 20
|            ∧
      half←{⍵<1:⍵ ⋄ ∇⍵-0.5} ⋄ half 3
0.5
      ⍝ deeper than the native calls go
      cnt←{⍵=0:0 ⋄ 1+∇⍵-1} ⋄ cnt 5000
5000
      ⍝ an error deep in the calls: a guard neither 0 nor 1, ⍺ missing in a call of itself
      bad←{⍵=0:2 ⋄ (∇⍵-1):1 ⋄ 0} ⋄ bad 3
DOMAIN ERROR
|      bad←{⍵=0:2 ⋄ (∇ ⍵-1):1 ⋄ 0} ⋄ bad 3
|                    ∧
      ⎕SI ⋄ ⎕LC ⋄ ⎕DM


 DOMAIN ERROR        bad←{⍵=0:2 ⋄ (∇ ⍵-1):1 ⋄ 0} ⋄ bad 3                    
|        ∧ 
      )RESET
      am←{⍵=0:⍺ ⋄ ∇⍵-1} ⋄ 5 am 0 ⋄ 5 am 2
5
VALUE ERROR
|      am←{⍵=0:⍺ ⋄ ∇ ⍵-1} ⋄ 5 am 0 ⋄ 5 am 2
|              ∧
      ⍴⎕SI
0
      )RESET
      ⍝ no result when no guard holds
      none←{⍵=0:1} ⋄ none 0 ⋄ x←none 2
1
VALUE ERROR: No result was provided when the context expected one
|      none←{⍵=0:1} ⋄ none 0 ⋄ x←none 2
|                                ∧
      )RESET
      ⍝ errors trapped around the call, and inside by an error guard
      ⎕TRAP←11 'E' '→0' ⋄ bad 2 ⋄ ⎕TRAP←0⍴⎕TRAP
      eg←{0::'caught' ⋄ ⍵=0:2 ⋄ (∇⍵-1):1 ⋄ 0} ⋄ eg 3
caught
      ⍝ a stop and a trace asked for on a dfn made in a session line, which has no lines of its own to hold them
      f2←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}
      1 ⎕STOP 'f2' ⋄ f2 3
2
      ⍴⎕SI
0
      )RESET
      ⍬ ⎕STOP 'f2' ⋄ 1 ⎕TRACE 'f2' ⋄ f2 2
1
      ⍬ ⎕TRACE 'f2' ⋄ f2 15
610
      ⍝ a dfn fixed over lines: a stop and a trace on its lines, and inside a traditional function's line
      ⎕FX 'f←{' '⍵<2:⍵' '(∇⍵-1)+∇⍵-2' '}'
f
      f 10
55
      1 ⎕STOP 'f'
      f 3

f[1]
      ⍴⎕SI
1
      )RESET
      ⍬ ⎕STOP 'f' ⋄ 2 ⎕TRACE 'f' ⋄ f 3
2
      ⍬ ⎕TRACE 'f' ⋄ f 10
55
      ⎕FX 'r←t n' 'r←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2} n'
t
      t 10
55
      1 ⎕STOP 't' ⋄ t 4

t[1]
      )RESET
      ⍬ ⎕STOP 't' ⋄ 1 ⎕TRACE 't' ⋄ t 4
t[1] 3
3
      ⍬ ⎕TRACE 't'
      ⍝ while the profiler counts lines
      ⎕PROFILE 'start' ⋄ x←f 5 ⋄ ⎕PROFILE 'stop' ⋄ x ⋄ 0<⊃⍴⎕PROFILE 'data'
5
1
      ⎕PROFILE 'clear'
      ⍝ the body refixed between calls
      fib←{⍵<2:⍵ ⋄ (∇⍵-1)×∇⍵-2} ⋄ fib 6
0
      fib←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2} ⋄ fib 6
8
      ⍝ in a thread of its own, and beside another thread
      ⎕TSYNC fib&20
6765
      ⎕TSYNC (fib&15),(fib&16)
610 987
      ⍝ saved and loaded: nothing of the native run is kept
      )SAVE scalardfnws
scalardfnws.vws saved TIME
      )CLEAR
clear ws
      )LOAD scalardfnws
DIR/scalardfnws.vws saved TIME
      fib 20 ⋄ 2 ack 2
6765
7
      )ERASE fib
