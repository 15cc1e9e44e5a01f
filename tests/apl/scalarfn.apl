#! -q
#in a fresh directory
      ⍝ traditional functions of whole-number scalars: the same results, types, errors and state indicator whichever way they run
      ⎕FX 'r←tradfib n' 'r←n' '→(n<2)/0' 'r←(tradfib n-1)+tradfib n-2'
tradfib
      tradfib¨0 1 2 10 20
0 1 1 55 6765
      (⎕DR tradfib 1)(⎕DR tradfib 12)(⎕DR tradfib 25)(tradfib 25)
83 163 323 75025
      v←1 70000 ⋄ (⎕DR v)(⎕DR tradfib 1⊃v)(⎕DR tradfib 0)
323 83 83
      (tradfib 10.0)(⎕DR tradfib 10.0)(tradfib 3.5)
55 83 3.5
      tradfib 'a'
DOMAIN ERROR
tradfib[2] →(n<2)/0
|              ∧
      ⎕SI ⋄ ⎕LC ⋄ ⎕DM
 tradfib 
2
 DOMAIN ERROR  tradfib[2] →(n<2)/0                ∧ 
      )RESET
      ⍝ two arguments, labels, a comparison as the result, locals and a loop; lines that each run once stay on the line loop
      ⎕FX 'r←once n' 'r←n+1' '→(n<2)/0' 'r←n×2' ⋄ (once 1)(once 5)
once
2 10
      ⎕FX 'r←m ack n' '→(m=0)/Z' '→(n=0)/N' 'r←(m-1)ack m ack n-1' '→0' 'Z:r←n+1' '→0' 'N:r←(m-1)ack 1'
ack
      2 ack 3
9
      ⎕FX 'r←sumto n;i;s' '⍝ a loop with a local count' 's←0' 'i←0' 'L:→(i>n)/E' 's←s+i' 'i←i+1' '→L' '' 'E:r←s' 'L2:'
sumto
      (sumto 100)(sumto 0)(⎕DR sumto 1)
5050 0 83
      ⎕FX 'r←a lt b' '→(a≥0)/L' 'r←(0-a)lt b' '→0' 'L:r←a<b' ⋄ (3 lt 4)(⎕DR ¯3 lt 4)(⎕DR 5 lt 4)
lt
1 83 83
      ⎕FX 'r←k n' 'r←7' '→(n≠0)/0' 'r←1' '→0' 'r←k 1' ⋄ (k 0)(k 5)(⎕DR k 0)
k
1 7 83
      ⎕FX 'r←a mm b' '→(a≤b)/L' 'r←b mm a' '→0' 'L:r←(a⌈b)-a⌊b' ⋄ (3 mm 10)(6 mm ¯4)
mm
7 10
      ⍝ a result beyond 32 bits: a float, or a decimal under ⎕FR 1287
      ⎕FX 'r←sq n' '→(n<0)/L' 'r←n×n' '→0' 'L:r←sq 0-n' ⋄ (sq ¯46340)(⎕DR sq 46340)(sq ¯46341)(⎕DR sq 46341)
sq
2147395600 323 2147488281 645
      ⎕FR←1287 ⋄ (⎕DR sq 46341) ⋄ ⎕FR←645
1287
      ⎕FX 'r←grow n' 'r←n' '→(n>2000000000)/0' 'r←grow n+n' ⋄ grow 3
grow
3221225472
      ⍝ deeper than the native calls go
      ⎕FX 'r←cnt n' 'r←0' '→(n=0)/0' 'r←1+cnt n-1' ⋄ cnt 3000
cnt
3000
      ⍝ a branch that is not 0 or 1: several targets take the first, a negative count fills
      ⎕FX 'r←br n' 'r←1' '→n/0' 'r←2' ⋄ (br 0)(br 1)(br 3)
br
2 1 1
      br ¯1
1
      ⍝ errors deep in the calls: a value not set, no result
      ⎕FX 'r←uv n;x' '→(n>0)/L' 'r←x' '→0' 'L:r←uv n-1' ⋄ uv 3
uv
VALUE ERROR: Undefined name: x
uv[2] r←x
|        ∧
      ⎕SI ⋄ ⎕LC ⋄ ⎕DM
 uv  uv  uv  uv 
2 4 4 4
 VALUE ERROR  uv[2] r←x          ∧ 
      )RESET
      ⎕FX 'r←nr n' '→(n>0)/L' '→0' 'L:r←nr n-1' ⋄ nr 0 ⋄ x←nr 2
nr
VALUE ERROR: No result was provided when the context expected one
nr[3] L:r←nr n-1
|          ∧
      )RESET
      ⍝ the arguments the header does not take
      ⎕FX 'r←mon n' 'r←n' '→(n<1)/0' 'r←1 mon n-1' ⋄ mon 3
mon
SYNTAX ERROR: The function does not take a left argument
mon[3] r←1 mon n-1
|           ∧
      )RESET
      ⎕FX 'r←a dy n' 'r←n' '→(n<1)/0' 'r←dy n-1' ⋄ 2 dy 3
dy
SYNTAX ERROR: The function requires a left argument
dy[3] r←dy n-1
|        ∧
      )RESET
      ⎕FX 'r←{a} op n' 'r←n' '→(n<1)/0' 'r←op n-1' ⋄ (op 3)(2 op 2)
op
0 0
      ⍝ errors trapped around the call
      ⎕FX 'r←trapper n' ':Trap 6' 'r←uv n' ':Else' 'r←''caught'' ⎕EN' ':EndTrap' ⋄ trapper 2
trapper
 caught  6
      ⎕TRAP←6 'E' '''trapped'''
      uv 2
trapped
      ⎕TRAP←0⍴⎕TRAP ⋄ ⍴⎕SI
3
      )RESET
      ⍝ a local shadowing the function's name
      ⎕FX 'r←shf n;shf' 'r←n' '→(n<2)/0' 'r←(shf n-1)+shf n-2' ⋄ shf 1 ⋄ shf 5
shf
1
VALUE ERROR: Undefined name: shf
shf[3] r←(shf n-1)+shf n-2
|                   ∧
      ⎕SI
 shf 
      )RESET
      ⍝ the function's name as the callers see it: localised, redefined, shadowed, erased
      fibg←tradfib ⋄ fibg 10
55
      ⎕FX 'r←caller n;tradfib' 'tradfib←{⍵×100}' 'r←fibg n' ⋄ caller 5
caller
700
      ⎕FX 'r←caller2 n;tradfib' 'r←fibg n' ⋄ caller2 5
caller2
VALUE ERROR: Undefined name: tradfib
tradfib[3] r←(tradfib n-1)+tradfib n-2
|                           ∧
      )RESET
      ⎕FX 'r←caller3 n' '⎕SHADOW ''tradfib''' 'r←fibg n' ⋄ caller3 5
caller3
VALUE ERROR: Undefined name: tradfib
tradfib[3] r←(tradfib n-1)+tradfib n-2
|                           ∧
      )RESET
      ⎕FX 'r←caller4 n' '⎕EX ''tradfib''' 'r←fibg n' ⋄ caller4 5
caller4
VALUE ERROR: Undefined name: tradfib
tradfib[3] r←(tradfib n-1)+tradfib n-2
|                           ∧
      )RESET
      ⎕NC 'tradfib'
0
      ⍝ a name changing class between calls
      tradfib←3 ⋄ fibg 4
3 5
      ⎕EX 'tradfib' ⋄ tradfib←{⍵+1000} ⋄ fibg 4
2005
      ⎕EX 'tradfib' ⋄ ⎕FX ⎕CR 'fibg' ⋄ (fibg 10)(tradfib 10)
tradfib
55 55
      ⍝ stops and traces on a line
      1 ⎕STOP 'tradfib' ⋄ tradfib 3

tradfib[1]
      ⎕SI ⋄ ⎕LC
 tradfib 
1
      )RESET
      ⍬ ⎕STOP 'tradfib' ⋄ 3 ⎕TRACE 'tradfib' ⋄ tradfib 3
tradfib[3] 1
tradfib[3] 2
2
      ⍬ ⎕TRACE 'tradfib' ⋄ tradfib 15
610
      ⍝ refixed: before a call, and while it is suspended
      ⎕FX 'r←rf n' 'r←n' '→(n<2)/0' 'r←(rf n-1)+rf n-2' ⋄ rf 10
rf
55
      ⎕FX 'r←rf n' 'r←n' '→(n<2)/0' 'r←(rf n-1)×rf n-2' ⋄ rf 10
rf
0
      ⎕FX 'r←rf n' 'r←n' '→(n<2)/0' 'r←(rf n-1)+÷rf n-2' ⋄ rf 5
rf
DOMAIN ERROR: Divide by zero
rf[3] r←(rf n-1)+÷rf n-2
|                 ∧
      ⎕FX 'r←rf n' 'r←n' '→(n<2)/0' 'r←(rf n-1)+rf n-2' ⋄ 3 ⎕STOP 'rf' ⋄ rf 4
warning pendent operation
rf

rf[3]
      ⎕FX 'r←rf n' 'r←n' '→(n<2)/0' 'r←(rf n-1)-rf n-2' ⋄ rf 6
rf
0
      →⎕LC
¯1
      ⎕SI
 rf  rf  rf 
      )RESET
      ⍝ a trigger on the result name
      ⎕FIX ':Namespace T' 'log←0' '∇t args' ':Implements Trigger r' 'log+←1' '∇' '∇r←fib n' 'r←n' '→(n<2)/0' 'r←(fib n-1)+fib n-2' '∇' ':EndNamespace'
      T.fib 10 ⋄ T.log
55
256
      ⍝ in a namespace, and found in another one
      ns←⎕NS '' ⋄ ns.⎕FX ⎕CR 'tradfib' ⋄ ns.tradfib 15
tradfib
610
      ns.tradfib←{⍵} ⋄ ns.fg←tradfib ⋄ ns.fg 6
9
      ns.⎕EX 'tradfib' ⋄ ns.fg 6
VALUE ERROR: Undefined name: tradfib
tradfib[3] r←(tradfib n-1)+tradfib n-2
|                           ∧
      )RESET
      ⎕CS 'ns' ⋄ #.tradfib 10 ⋄ #.fibg 10
55
55
      fg 6
VALUE ERROR: Undefined name: tradfib
tradfib[3] r←(tradfib n-1)+tradfib n-2
|                           ∧
      )RESET
      ⎕CS '#' ⋄ ⎕THIS
#
      ⍝ in a thread, under the profiler and the monitor
      ⎕TSYNC tradfib& 18
2584
      ⎕PROFILE 'start' ⋄ x←tradfib 5 ⋄ ⎕PROFILE 'stop' ⋄ x ⋄ (⎕PROFILE 'data')[;⍳3]
5
 #.tradfib     15
 #.tradfib  1  15
 #.tradfib  2  15
 #.tradfib  3   7
      ⎕PROFILE 'clear'
      3 ⎕MONITOR 'tradfib' ⋄ tradfib 5 ⋄ (⎕MONITOR 'tradfib')[;1 2] ⋄ ⍬ ⎕MONITOR 'tradfib'
5
3 7
      ⎕FX 'r←g n' 'r←tradfib n' ⋄ 1 ⎕MONITOR 'g' ⋄ g 6 ⋄ (⎕MONITOR 'g')[;1 2] ⋄ ⍬ ⎕MONITOR 'g'
g
8
1 1
      ⍝ a run leaves no trace on the function's value: it matches a copy fixed elsewhere before and after
      ⎕FX 'r←h n' 'r←n÷2' ⋄ 'cp'⎕NS '' ⋄ cp.⎕FX ⎕CR 'tradfib' ⋄ cp.⎕FX ⎕CR 'h'
h
tradfib
h
      (2 4⍴0 (2020 1 1 0 0 0 0) 0 'me')(1159⌶)'tradfib' 'h'
      cp.((2 4⍴0 (2020 1 1 0 0 0 0) 0 'me')(1159⌶)'tradfib' 'h') ⋄ (⎕AT 'tradfib' 'h')≡cp.⎕AT 'tradfib' 'h'
1 1
1
      a←⎕OR¨'tradfib' 'h' ⋄ b←cp.⎕OR¨'tradfib' 'h' ⋄ a≡b
1
      (tradfib 12)(h 5)
144 2.5
      (a≡b)(a≡⎕OR¨'tradfib' 'h')(b≡cp.⎕OR¨'tradfib' 'h')(a⍳b)(≢∪a,b)
1 1 1  1 2  2
      ⍝ saved and loaded
      )SAVE fibws
fibws.vws saved TIME
      )CLEAR
clear ws
      )LOAD fibws
DIR/fibws.vws saved TIME
      (tradfib 20)(2 ack 2)(sumto 10)
6765 7 55
      ⎕FX 'r←tradfib n' 'r←n' '→(n<2)/0' 'r←(tradfib n-1)-tradfib n-2' ⋄ tradfib 10
tradfib
¯1
