#! -q
#in a fresh directory
      ⍝ instances that a modifying primitive's result needs (the fills of an empty array of instances), through an isolate's member: their constructors run as ⎕NEW's do; an error suspends one, and resumed, the member is assigned the result
      ⎕FIX ':Class FE' ':Field Public Shared S←0' ':Field Public Shared N←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'N+←1' 'V←N÷S≠N' '∇' ':EndClass'
      e←⎕NEW FE ⋄ FE.N←10
      iso←⎕NS '' ⋄ iso2←⎕NS '' ⋄ 1(700⌶)¨iso iso2
0 0
      iSyntax←{2 0}
      store←⎕NS '' ⋄ store2←⎕NS ''
      iEvaluate←{s←(iso iso2⍳⊃⊃⍵)⊃store store2 ⋄ n←2⊃⊃⍵ ⋄ ⎕←n,(3<≢⍵)/' set' ⋄ 3<≢⍵:s{⍺⍎n,'←⍵'}4⊃⍵ ⋄ s⍎n}
      ⍝ a member by itself: the second of three fails; the workspace can be saved and loaded meanwhile (no native call waits)
      store.n←3 ⋄ FE.S←12
      iso.n↑←0⍴e
n
DOMAIN ERROR: Divide by zero
Make[4] V←N÷S≠N
|           ∧
      )si
Make[4]*
      )save wait
wait.vws saved TIME
      )load wait
DIR/wait.vws saved TIME
      )si
Make[4]*
      #.FE.S←0
      →⎕LC
n set
      store.n.V
11 12 13
      ⍝ in a function, which goes on after the assignment
      ⎕FX 'grow' 'iso.n↑←0⍴e' '⎕←''back'''
grow
      store.n←2 ⋄ FE.S←14
      grow
n
DOMAIN ERROR: Divide by zero
Make[4] V←N÷S≠N
|           ∧
      )si
Make[4]*
grow[1]
      #.FE.S←0
      →⎕LC
n set
back
      store.n.V
14 15
      )si
      ⍝ through an array of isolates: each member in turn
      store.n←1 ⋄ store2.n←2 ⋄ FE.S←17
      (iso iso2).n↑←⊂0⍴e
n
n set
n
DOMAIN ERROR: Divide by zero
Make[4] V←N÷S≠N
|           ∧
      )si
Make[4]*
      )save wait
wait.vws saved TIME
      )load wait
DIR/wait.vws saved TIME
      #.FE.S←0
      →⎕LC
n set
      store.n.V
16
      store2.n.V
17 18
      ⍝ at positions of a member: each position in turn
      store.x←⍬ ⍬ ⍬ ⋄ FE.S←19
      iso.x[1 3]⍴←⊂0⍴e
x
DOMAIN ERROR: Divide by zero
Make[4] V←N÷S≠N
|           ∧
      )si
Make[4]*
      )save wait
wait.vws saved TIME
      )load wait
DIR/wait.vws saved TIME
      #.FE.S←0
      →⎕LC
x set
      ⍴¨store.x
   0   
      store.x[1 3].V
19 20
      ⍝ a strand of names holding proxies: each member in turn
      p←iso.n ⋄ q←iso2.s ⋄ store.n←1 ⋄ store2.s←2 ⋄ FE.S←22
      (p q)↑←⊂0⍴e
n
n set
s
DOMAIN ERROR: Divide by zero
Make[4] V←N÷S≠N
|           ∧
      )si
Make[4]*
      )save wait
wait.vws saved TIME
      )load wait
DIR/wait.vws saved TIME
      #.FE.S←0
      →⎕LC
s set
      store.n.V
21
      store2.s.V
22 23
      ⍝ a suspension cleared: the member keeps its value, the half-made instances go
      store.n←2 ⋄ FE.S←25
      iso.n↑←0⍴e
n
DOMAIN ERROR: Divide by zero
Make[4] V←N÷S≠N
|           ∧
      →
      )si
      store.n
2
      FE.N
25
