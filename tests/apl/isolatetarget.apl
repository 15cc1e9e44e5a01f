#! -q
      ⍝ iEvaluate waits for another thread before it answers, as it does for an
      ⍝ answer from elsewhere; it logs each request: get, or set and the value
      iso←⎕NS '' ⋄ 1(700⌶)iso
0
      iSyntax←{2 0}
      store←⎕NS '' ⋄ store.x←1 2 3 ⋄ store.y←2 3⍴⍳6 ⋄ store.s←5
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      log←{⎕←(2⊃⊃⍵),(3<≢⍵)⍴⊂'set'(4⊃⍵,0)}
      iEvaluate←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ r←log ⍵ ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      ⍝ a name holding a proxy, indexed or modified: the member's value is asked
      ⍝ for once, and the member assigned the result once; the name stays a proxy
      p←iso.x ⋄ m←iso.y ⋄ v←iso.s
      p[2]←9 ⋄ store.x
x
x  set  1 9 3  
1 9 3
      p+←1 ⋄ store.x
x
x  set  2 10 4  
2 10 4
      p[1 1]+←100 ⋄ store.x
x
x  set  202 10 4  
202 10 4
      p,←7 ⋄ store.x
x
x  set  202 10 4 7  
202 10 4 7
      m[;2]←0 ⋄ store.y
y
y  set  1 0 3  
|        4 0 6  
1 0 3
4 0 6
      m[2;]×←10 ⋄ store.y
y
y  set   1 0  3  
|        40 0 60  
 1 0  3
40 0 60
      v⌊←2 ⋄ store.s
s
s  set  2 
2
      p↓⍨←1 ⋄ store.x
x
x  set  10 4 7  
10 4 7
      p{⍺,⍵}←8 ⋄ store.x
x
x  set  10 4 7 8  
10 4 7 8
      ⍝ the assignment's value is the value assigned, shy unless taken
      z←p[1]←5 ⋄ z
x
x  set  5 4 7 8  
5
      ⎕←p[1]+←1
x
x  set  6 4 7 8  
1
      {p[2]←⍵}3
x
x  set  6 3 7 8  
      {p[2]+←⍵ ⋄ 0}3
x
x  set  6 6 7 8  
0
      ⎕FX 'r←setp y' 'p[1]←y' 'p×←2' 'r←p'
setp
      setp 4
x
x  set  4 6 7 8  
x
x  set  8 12 14 16  
x
8 12 14 16
      store.x
8 12 14 16
      ⍝ the assignment's own errors leave the member as it was
      store.x←1 2 3
      p[9]←0
x
INDEX ERROR
|      p[9]←0
|          ∧
      p[1 2]←1 2 3
x
LENGTH ERROR
|      p[1 2]←1 2 3
|            ∧
      p[1]+←'a'
x
DOMAIN ERROR
|      p[1]+←'a'
|          ∧
      p[1]←{⍵}
SYNTAX ERROR
|      p[1]←{⍵}
|         ∧
      p+←1 2
x
LENGTH ERROR: Mismatched left and right argument shapes
|      p+←1 2
|       ∧
      store.x
1 2 3
      ⍝ a selective assignment selects from the member's value, asked for once
      (2↑p)←0 ⋄ store.x
x
x  set  0 0 3  
0 0 3
      (⊃⌽p)←7 ⋄ store.x
x
x  set  0 0 7  
0 0 7
      ((1 1)⍉m)←9 ⋄ store.y
y
y  set   9 0  3  
|        40 9 60  
 9 0  3
40 9 60
      z←(1↓p)←8 9 ⋄ z ⋄ store.x
x
x  set  0 8 9  
8 9
0 8 9
      (3↑p)←1 2
x
LENGTH ERROR
|      (3↑p)←1 2
|           ∧
      store.x
0 8 9
      ⍝ so does an indexed name in parentheses, plain or modified; the name
      ⍝ stays a proxy
      (p[2 3])←5 6 ⋄ store.x
x
x  set  0 5 6  
0 5 6
      (m[;1])←0 ⋄ store.y
y
y  set  0 0  3  
|        0 9 60  
0 0  3
0 9 60
      (p[1 2])+←1 ⋄ store.x
x
x  set  1 6 6  
1 6 6
      (m[2;2 3])×←10 20 ⋄ store.y
y
y  set  0  0    3  
|        0 90 1200  
0  0    3
0 90 1200
      (p[3 3])-←1 ⋄ store.x
x
x  set  1 6 4  
1 6 4
      (p[4])←0
x
INDEX ERROR
|      (p[4])←0
|        ∧
      (p[1 2])+←1 2 3
LENGTH ERROR
|      (p[1 2])+←1 2 3
|              ∧
      ⍝ a value kept for a failed assignment is not read later
      store.x←7 8 9 ⋄ p[2] ⋄ 2⊃p ⋄ ⎕NC 'p'
x
8
x
8
2
      store.x←0 8 9 ⋄ store.y←2 3⍴9 0 3 40 9 60
      ⍝ an error in iEvaluate suspends it; resumed, the assignment goes on with
      ⍝ the value it gives
      ⎕FX 'z←iEvaluate y' 'z←0' '→(3<≢y)/set' 'z←÷0' 'set:⎕←''set''(4⊃y) ⋄ store.x←4⊃y'
iEvaluate
      p[2]←0
DOMAIN ERROR: Divide by zero
iEvaluate[3] z←÷0
|               ∧
      )SI
·   {}[0]
&1
iEvaluate[3]*
      z←10 20 30 ⋄ →0
 set  10 0 30 
      )SI
·   {}[0]
&1
      store.x
10 0 30
      ⍝ a strand through names holding proxies: each member is assigned its item
      ⍝ under the request frame, a plain name as usual; the names keep their proxies
      iEvaluate←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ r←log ⍵ ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      q←iso.s ⋄ a←0
      (p a q)←(5 6) 'z' 7 ⋄ store.x store.s a
x  set  5 6  
s  set  7 
 5 6  7 z
      (p q)←⊂'ab' ⋄ store.x store.s
x  set  ab  
s  set  ab  
 ab  ab 
      (p a)←8 ⋄ store.x a
x  set  8 
8 8
      (q p)←(⍳2)(iso.s) ⋄ store.x store.s
s
s  set  1 2  
x  set  ab  
 ab  1 2 
      ⎕NC¨'p' 'q'
 2  2 
      ⍝ a target that cannot take its item: no member is assigned
      (p q)←1 2 3 ⋄ store.x store.s
LENGTH ERROR
|      (p q)←1 2 3 ⋄ store.x store.s
|           ∧
      (p q)←1 2⍴3 ⋄ store.x store.s
RANK ERROR
|      (p q)←1 2⍴3 ⋄ store.x store.s
|           ∧
      (p a)←{⍵}
SYNTAX ERROR
|      (p a)←{⍵}
|          ∧
      (p ⎕IO)←2 ⋄ store.x
x
SYNTAX ERROR
|      (p ⎕IO)←2 ⋄ store.x
|             ∧
      store.x store.s
 ab  1 2 
      store.x←10 0 30 ⋄ store.s←5
      ⍝ a modified strand: each member is asked for its value, then assigned
      (p q)+←1 ⋄ store.x store.s
x
x  set  11 1 31  
s
s  set  6 
 11 1 31  6
      (p a q)×←2 3 4 ⋄ store.x store.s a
x
x  set  22 2 62  
s
s  set  24 
 22 2 62  24 24
      (p q){⍺-⍵}←22 ⋄ store.x store.s
x
x  set  0 ¯20 40  
s
s  set  2 
 0 ¯20 40  2
      (p q)+←1 2 3
LENGTH ERROR
|      (p q)+←1 2 3
|           ∧
      (p q)+←1 2⍴3
RANK ERROR
|      (p q)+←1 2⍴3
|           ∧
      (p q)+←'a' ⋄ store.x store.s
x
DOMAIN ERROR
|      (p q)+←'a' ⋄ store.x store.s
|           ∧
      store.x store.s
 0 ¯20 40  2
      store.x←10 0 30 ⋄ store.s←5
      ⍝ the append idioms modify a strand too
      (p q),←7 ⋄ store.x store.s
x
x  set  10 0 30 7  
s
s  set  5 7  
 10 0 30 7  5 7 
      (p a q)⍪←8 ⋄ store.x store.s a
x
x  set  10 0 30 7 8  
s
s  set  5 7 8  
 10 0 30 7 8  5 7 8  24 8 
      (p q)↓⍨←1 ⋄ store.x store.s
x
x  set  0 30 7 8  
s
s  set  7 8  
 0 30 7 8  7 8 
      (p q),←1 2 3
LENGTH ERROR
|      (p q),←1 2 3
|           ∧
      (p q)↓⍨←'a'
x
DOMAIN ERROR
|      (p q)↓⍨←'a'
|           ∧
      store.x store.s
 0 30 7 8  7 8 
      store.x←10 0 30 ⋄ store.s←5
      ⍝ a selective modified assignment modifies the member's value that the
      ⍝ selection was made from: one request for the value, one to assign
      (2↑p)+←10 ⋄ store.x
x
x  set  20 10 30  
20 10 30
      z←(1↓p)×←2 ⋄ z ⋄ store.x
x
x  set  20 20 60  
2
20 20 60
      (⊃p)-←1 ⋄ store.x
x
x  set  19 20 60  
19 20 60
      ((1 1)⍉m)+←100 ⋄ store.y
y
y  set  109   0  3  
|         40 109 60  
109   0  3
 40 109 60
      (2↑p)+←1 2 3
x
LENGTH ERROR
|      (2↑p)+←1 2 3
|           ∧
      store.x
19 20 60
      ⍝ a modifying function runs as a call of its own, which may wait too
      wt←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ ⍺×⍵}
      p wt←2 ⋄ store.x
x
x  set  38 40 120  
38 40 120
      p{⍺+⍵}←1 ⋄ store.x
x
x  set  39 41 121  
39 41 121
      ⎕FX 'r←a w b' 'r←a-b'
w
      p w←1 ⋄ store.x
x
x  set  38 40 120  
38 40 120
      (p q)wt←2 ⋄ store.x store.s
x
x  set  76 80 240  
s
s  set  10 
 76 80 240  10
      (p q){⍺-⍵}←1 2 ⋄ store.x store.s
x
x  set  75 79 239  
s
s  set  8 
 75 79 239  8
      p{}←1
x
VALUE ERROR: No result was provided when the context expected one
|      p{}←1
|       ∧
      ⍝ so it does at each position of an indexed assignment, in order
      p[2]{⍺×⍵}←2 ⋄ store.x
x
x  set  75 158 239  
75 158 239
      p[1 1]wt←2 ⋄ store.x
x
x  set  300 158 239  
300 158 239
      iso.x[3]wt←10 ⋄ store.x
x
x  set  300 158 2390  
300 158 2390
      m[;2]{⍺+⍵}←10 20 ⋄ store.y
y
y  set  109  10  3  
|         40 129 60  
109  10  3
 40 129 60
      z←p[3]{⍺-⍵}←90 ⋄ z ⋄ store.x
x
x  set  300 158 2300  
90
300 158 2300
      p[1 2]{⍵}←1 2 3
x
LENGTH ERROR
|      p[1 2]{⍵}←1 2 3
|            ∧
      p[1 2]{÷⍵}←1 0
x
DOMAIN ERROR: Divide by zero
|      p[1 2]{÷⍵}←1 0
|             ∧
      store.x
300 158 2300
      ⍝ a derived function modifies so too
      p{⍺+⍵}¨←1 ⋄ store.x
x
x  set  301 159 2301  
301 159 2301
      p[2]-⍨←1 ⋄ store.x
x
x  set  301 ¯158 2301  
301 ¯158 2301
      ⍝ its error suspends it; resumed, the member is assigned its result
      ⎕FX 'r←a w b' 'r←a÷b'
w
      p w←0
x
DOMAIN ERROR: Divide by zero
w[1] r←a÷b
|        ∧
      )SI
·   {}[0]
&1
w[1]*
      r←7 ⋄ →0
x  set  7 
      )SI
·   {}[0]
&1
      store.x
7
      ⍝ a value holding proxies is asked for before a member takes it
      store.x←1 2 3 ⋄ store.s←5
      p[2]←q ⋄ store.x
s
x
x  set  1 5 3  
1 5 3
      p+←q ⋄ store.x
s
x
x  set  6 10 8  
6 10 8
      iso.a←q ⋄ store.a
s
a  set  5 
5
      iso2←⎕NS '' ⋄ 1(700⌶)iso2
0
      (iso iso2).b←q ⋄ store.b
s
b  set  5 
b  set  5 
5
      store.x←10 20
      (iso iso2).c←p ⋄ store.c
x
c  set  10 
c  set  20 
20
      x←1 ⋄ x+←q ⋄ x
s
6
      ⎕TKILL srv
