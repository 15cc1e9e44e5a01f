#! -q
      ⍝ the isolate mark of a namespace: the result is the mark before
      ns←⎕NS ''
      700⌶ns
0
      1(700⌶)ns
0
      700⌶ns
1
      1(700⌶)ns
1
      0(700⌶)ns
1
      700⌶ns
0
      ⍝ a namespace named through a qualified name, and the root
      'ns.in' ⎕NS ''
      1(700⌶)ns.in
0
      700⌶¨ns ns.in
0 1
      700⌶#
0
      ⍝ errors leave the mark as it was
      1(700⌶)ns
0
      2(700⌶)ns
DOMAIN ERROR
|      2(700⌶)ns
|       ∧
      0.5(700⌶)ns
DOMAIN ERROR: Invalid left argument
|      0.5(700⌶)ns
|         ∧
      'a'(700⌶)ns
DOMAIN ERROR: Invalid left argument
|      'a'(700⌶)ns
|         ∧
      700⌶ns
1
      700⌶'abc'
DOMAIN ERROR
|      700⌶'abc'
|         ∧
      700⌶1 2
DOMAIN ERROR
|      700⌶1 2
|         ∧
      ⍝ a name asked of an isolate: iSyntax says what it is, iEvaluate answers
      iso←⎕NS ''
      1(700⌶)iso
0
      iso.x+1
DOMAIN ERROR: isolate function iSyntax does not exist or is not valid
|      iso.x+1
|          ∧
      ⍝ both must be functions: a dfn or a traditional function
      iSyntax←{2 0}
      iso.x+1
DOMAIN ERROR: isolate function iEvaluate does not exist or is not valid
|      iso.x+1
|          ∧
      iEvaluate←42
      iso.x+1
DOMAIN ERROR: isolate function iEvaluate does not exist or is not valid
|      iso.x+1
|          ∧
      ⎕EX 'iEvaluate'
      ⍝ the value iEvaluate gives stands where the name stood
      iEvaluate←{42}
      iso.x+1
43
      10×iso.x
420
      iso.x
42
      (iso.x)(iso.x)
42 42
      ⎕FX 'r←twice' 'r←2×iso.x'
twice
      twice
84
      {⍵+iso.x}1
43
      ⍝ iEvaluate hears the isolate, the name, 2 and 0
      iEvaluate←{⎕←(⍕⊃⊃⍵)(2⊃⊃⍵)(1↓⍵) ⋄ 42}
      iso.abc
 #.[Namespace]  abc  2 0 
42
      iso.abc⊢0
 #.[Namespace]  abc  2 0 
0
      ⍝ an assignment sends the value as a fourth item, and is shy
      iso.x←5
 #.[Namespace]  x  2 0 5 
      ⎕←iso.y←6 7
 #.[Namespace]  y  2 0  6 7  
6 7
      y←iso.z←8
 #.[Namespace]  z  2 0 8 
      y
8
      ⍝ functions cannot be assigned into an isolate, and nothing is called
      iEvaluate←{⎕←'called' ⋄ 42}
      iso.f←{⍵}
SYNTAX ERROR: invalid assignment into an isolate
|      iso.f←{⍵}
|          ∧
      iso.f←+
SYNTAX ERROR: invalid assignment into an isolate
|      iso.f←+
|          ∧
      ⍝ a function: iSyntax gives 3 and bit 4 (value 4) makes it callable
      iEvaluate←{⎕←1↓⍵ ⋄ 42}
      iSyntax←{3 4}
      iso.f 3
3 4 3
42
      2 iso.f 3
3 4 3 2
42
      iso.f¨1 2
3 4 1
3 4 2
42 42
      ⍝ without that bit iEvaluate is told, then the call fails
      iSyntax←{3 0}
      iso.f 3
3 0
SYNTAX ERROR
|      iso.f 3
|          ∧
      ⍝ iSyntax's answer: two simple numbers, of kind 2 or 3
      iSyntax←{2 0 0}
      iso.x
LENGTH ERROR
|      iso.x
|          ∧
      iSyntax←{'ab'}
      iso.x
DOMAIN ERROR
|      iso.x
|          ∧
      iSyntax←{1 2}
      iso.x
DOMAIN ERROR
|      iso.x
|          ∧
      iSyntax←{2.5 0}
      iso.x
DOMAIN ERROR
|      iso.x
|          ∧
      ⍝ an error in iEvaluate stops the request as any call's error would
      iSyntax←{2 0}
      iEvaluate←{÷0}
      1+iso.x
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      ⎕EN
11
      iEvaluate←{42}
      1+iso.x
43
      ⍝ a path asked of an isolate goes to iEvaluate as one name
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ 42}
      iso.a.b
 a.b  2 0 
42
      iso.a.b+1
 a.b  2 0 
43
      iso.a.b.c←5
 a.b.c  2 0 5 
      ⍝ a modified assignment asks for the value, then assigns f's result;
      ⍝ its value is the right argument
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ 10}
      iso.x+←1
 x  2 0 
 x  2 0 11 
      ⎕←iso.x×←3 4
 x  2 0 
 x  2 0  30 40  
3 4
      iso.a.b,←'ab'
 a.b  2 0 
 a.b  2 0  10 ab  
      iso.x÷←0
 x  2 0 
DOMAIN ERROR: Divide by zero
|      iso.x÷←0
|          ∧
      ⍝ a dfn or a derived function modifies too, as a call of its own: its
      ⍝ error is reported where it happens
      iso.x{⍺+⍵}←1
 x  2 0 
 x  2 0 11 
      iso.x{÷0}←1
 x  2 0 
DOMAIN ERROR: Divide by zero
|      iso.x{÷0}←1
|            ∧
      iso.x{}←1
 x  2 0 
VALUE ERROR: No result was provided when the context expected one
|      iso.x{}←1
|          ∧
      ⍝ an indexed assignment asks for the value and assigns it with the
      ⍝ selected items replaced, as A[I]←V does
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ ⍳5}
      iso.v[2 4]←0
 v  2 0 
 v  2 0  1 0 3 0 5  
      ⎕←iso.v[1]←'a'
 v  2 0 
 v  2 0  a 2 3 4 5  
a
      iso.v[9]←0
 v  2 0 
INDEX ERROR
|      iso.v[9]←0
|              ∧
      iso.v[1 2]←1 2 3
 v  2 0 
LENGTH ERROR
|      iso.v[1 2]←1 2 3
|                ∧
      ⍝ modified at selected positions: a position named twice takes f twice
      iso.v[2 2 4]+←10
 v  2 0 
 v  2 0  1 22 3 14 5  
      iso.v[1 2]×←2 3 4
 v  2 0 
LENGTH ERROR
|      iso.v[1 2]×←2 3 4
|                ∧
      iso.v[2 2]{⍺×⍵}←3
 v  2 0 
 v  2 0  1 18 3 4 5  
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ 2 3⍴⍳6}
      iso.m[2;]←0
 m  2 0 
 m  2 0  1 2 3  
|         0 0 0  
      iso.a.m[;1]←9 (⊂'x')
 a.m  2 0 
 a.m  2 0  9 2 3  
|           x 5 6  
      iso.m[1]←0
 m  2 0 
RANK ERROR
|      iso.m[1]←0
|              ∧
      iso.a.m[;2]-←1 2
 a.m  2 0 
 a.m  2 0  1 1 3  
|           4 3 6  
      ⍝ A,←B and A⍪←B as for a variable: the value is asked for and the
      ⍝ catenation assigned; at a position the two items do not fit
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ ⍳3}
      iso.v,←4
 v  2 0 
 v  2 0  1 2 3 4  
      ⎕←iso.a.v⍪←4 5
 a.v  2 0 
 a.v  2 0  1 2 3 4 5  
4 5
      iso.v[1],←1
 v  2 0 
LENGTH ERROR
|      iso.v[1],←1
|              ∧
      iso.v[2]⍪←⊂'ab'
 v  2 0 
LENGTH ERROR
|      iso.v[2]⍪←⊂'ab'
|              ∧
      iso.v↓⍨←¯1
 v  2 0 
 v  2 0  1 2  
      ⎕←iso.v↑⍨←2
 v  2 0 
 v  2 0  1 2  
2
      iso.v×¨←10 20 30
 v  2 0 
 v  2 0  10 40 90  
      ⍝ an assignment whose value a dfn returns is shy, as any assignment
      ⍝ there: shown only when the dfn's caller takes its result
      {iso.v←⍵}5
 v  2 0 5 
      {iso.v[1]←⍵}5
 v  2 0 
 v  2 0  5 2 3  
      {iso.v,←⍵}5
 v  2 0 
 v  2 0  1 2 3 5  
      {⍵:iso.v←⍵ ⋄ 0}1
 v  2 0 1 
      {0:1 ⋄ iso.v+←⍵}5
 v  2 0 
 v  2 0  6 7 8  
      ⎕←{iso.v←⍵}5
 v  2 0 5 
5
      x←{iso.v+←⍵}5 ⋄ x
 v  2 0 
 v  2 0  6 7 8  
5
      {iso.v←⍵ ⋄ 7}5
 v  2 0 5 
7
      {iso.v←⍵}¨1 2
 v  2 0 1 
 v  2 0 2 
      ⍝ inside functions, and an error in iEvaluate leaves nothing suspended
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ ⍳3}
      {iso.v[2]←⍵ ⋄ iso.w+←⍵ ⋄ iso.a.b}5
 v  2 0 
 v  2 0  1 5 3  
 w  2 0 
 w  2 0  6 7 8  
 a.b  2 0 
1 2 3
      ⎕FX 'r←f y' 'iso.v[2]←y' 'r←iso.a.b'
f
      f 6
 v  2 0 
 v  2 0  1 6 3  
 a.b  2 0 
1 2 3
      iEvaluate←{÷0}
      iso.v[1]←0
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      iso.w+←1
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      )SI
      ⍝ each isolate of an array is asked, other namespaces read as ever
      iso2←⎕NS '' ⋄ 1(700⌶)iso2
0
      ns←⎕NS '' ⋄ ns.x←'plain'
      iEvaluate←{⎕←(⍕⊃⊃⍵)(2⊃⊃⍵) ⋄ ⍳2}
      (iso iso2).x
 #.[Namespace]  x 
 #.[Namespace]  x 
 1 2  1 2 
      (iso ns iso2).x
 #.[Namespace]  x 
 #.[Namespace]  x 
 1 2  plain  1 2 
      (2 1⍴iso iso2).x.y
 #.[Namespace]  x.y 
 #.[Namespace]  x.y 
 1 2 
 1 2 
      iSyntax←{3 4}
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ 42}
      (iso iso2).f 5
 f  3 4 5 
 f  3 4 5 
42 42
      iso.a.f 5
 a.f  3 4 5 
42
      ⍝ assigning through such an array: each isolate is told its item of
      ⍝ the value (one item goes to every one), the other namespaces are
      ⍝ assigned as ever; the value is the assignment's
      (ns iso).x←1
 x  2 0 1 
      ns.x
1
      (iso ns iso2).x←'ab' 'cd' 'ef'
 x  2 0  ab  
 x  2 0  ef  
      ns.x
cd
      ⎕←(2 1⍴iso iso2).a.b←2 1⍴5 6
 a.b  2 0 5 
 a.b  2 0 6 
5
6
      {(iso ns).y←⍵}7
 y  2 0 7 
      ns.y
7
      ⍝ the value checked against the array first, as for names
      (ns iso).x←1 2 3
LENGTH ERROR
|      (ns iso).x←1 2 3
|                ∧
      (ns iso).x←{⍵}
SYNTAX ERROR: invalid assignment into an isolate
|      (ns iso).x←{⍵}
|                ∧
      ⍝ modified through the array: each isolate is asked for the member's
      ⍝ value and told f of it and its item; checked first as for names
      (ns iso).y+←1
 y  2 0 
 y  2 0 43 
      ns.y
8
      (iso ns iso2).y×←1 2 3
 y  2 0 
 y  2 0 42 
 y  2 0 
 y  2 0 126 
      ns.y
16
      (ns iso).y+←1 2 3
LENGTH ERROR
|      (ns iso).y+←1 2 3
|                ∧
      (2 1⍴iso iso2).y+←2 1⍴5 6
RANK ERROR
|      (2 1⍴iso iso2).y+←2 1⍴5 6
|                      ∧
      ⍝ a function value modifies too: each isolate's member is asked for once
      ⍝ and assigned once, in the order of the array
      (ns iso).y{⍺+⍵}←1
 y  2 0 
 y  2 0 43 
      ns.y
17
      (iso ns iso2).y{⍺×⍵}←2 3 4
 y  2 0 
 y  2 0 84 
 y  2 0 
 y  2 0 168 
      ns.y
51
      ⍝ its error stops the assignment: the namespaces are left unassigned
      (iso ns).y{÷0}←1
 y  2 0 
DOMAIN ERROR: Divide by zero
|      (iso ns).y{÷0}←1
|                 ∧
      ns.y
51
      (ns iso).y{⍺+⍵}←1 2 3
LENGTH ERROR
|      (ns iso).y{⍺+⍵}←1 2 3
|                ∧
      ns.x
cd
      ⍝ an error in iEvaluate leaves the other namespaces unassigned
      iEvaluate←{÷0}
      (ns iso).x←9
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      ns.x
cd
      iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ 42}
      )SI
      iSyntax←{2 0}
      ⍝ an unmarked namespace is an ordinary one
      0(700⌶)iso
1
      iso.x←3
      iso.x
3
      ⍝ a variable of an isolate read by name is a proxy: held in a name, an
      ⍝ argument or an array, its value is asked of iEvaluate where it is used,
      ⍝ each time anew, and a name that holds one assigns through it
      1(700⌶)iso
0
      store←⎕NS'' ⋄ store.x←1 2 3 ⋄ calls←0
      iEvaluate←{calls+←1 ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      p←iso.x ⋄ calls
0
      p ⋄ calls
1 2 3
1
      store.x←10 20 ⋄ p
10 20
      ⍝ where it is used: functions, brackets, strands, guards, conditions
      (p+1)(⍴p)(p[2])({⍵×2}p)
 11 21  2  20  20 40 
      p p
 10 20  10 20 
      (⍳30)[p]
10 20
      ⎕FX 'r←f a' 'r←a+1'
f
      f p
11 21
      store.x←1 ⋄ {p:'true' ⋄ 'false'}0
true
      ⎕FX 't' ':If p' '''yes''' ':EndIf'
t
      t
yes
      ⍝ a copy of the proxy is one too; ⎕SIZE is the proxy's own, asking nothing
      q←p ⋄ store.x←'abc' ⋄ q
abc
      calls←0 ⋄ (0<⎕SIZE 'q'),calls
1 0
      ⍝ a derived function's arguments, an indexed assignment's value
      store.y←2 3⍴⍳6 ⋄ m←iso.y
      (+/m)(m+.×⍉m)(+⌿m)
 6 15  14 32  5 7 9 
|       32 77        
      store.x←5 ⋄ x←1 2 3 ⋄ x[2]←iso.x ⋄ x
1 5 3
      x[2]←iso.y
LENGTH ERROR
|      x[2]←iso.y
|          ∧
      ⍝ an indexed assignment to a name holding a proxy assigns the member
      m[;1]←0 ⋄ store.y
0 2 3
0 5 6
      m[2;3]+←100 ⋄ m
0 2   3
0 5 106
      m[1;1]←'xy'
LENGTH ERROR
|      m[1;1]←'xy'
|            ∧
      ⍝ and so does a modified one of the whole name
      m×←10 ⋄ store.y
0 20   30
0 50 1060
      store.x←'ab' ⋄ q,←'c' ⋄ store.x
abc
      ⍝ assigning the name assigns the member; the name stays a proxy
      calls←0 ⋄ p←7 8 9 ⋄ store.x ⋄ calls
7 8 9
1
      p+1
8 9 10
      p←{⍵}
SYNTAX ERROR: Can't change nameclass on assignment
|      p←{⍵}
|       ∧
      ⍝ an error of iEvaluate where the value is used is iEvaluate's
      iEvaluate←{÷0}
      p+1
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      ⍝ a name erased holds values again
      ⎕EX 'p' ⋄ p←1 ⋄ p
1
      ⍝ the modifying function's error is the statement's: ⎕TRAP as set by
      ⍝ the caller takes it once, at the statement, not within the function
      iso←⎕NS '' ⋄ 1(700⌶)iso
0
      iSyntax←{2 0} ⋄ iEvaluate←{⎕←(2⊃⊃⍵)(1↓⍵) ⋄ 10}
      ⎕TRAP←0 'E' '⎕←''trapped'' ⎕EN'
      iso.x{÷0}←1
 x  2 0 
 trapped  11
      ⎕TRAP←0⍴⎕TRAP
      ⍝ iEvaluate runs as a call made by the statement that uses the value:
      ⍝ it sees the caller's state indicator, and may wait for another
      ⍝ thread, as it does for an answer from elsewhere (the other thread's
      ⍝ result shows when it ends: a fixed one, as ⎕TPUT's names the threads
      ⍝ that were already waiting, which the delay does not decide)
      iSyntax←{2 0}
      iEvaluate←{⎕←⎕XSI ⋄ 42}
      ⎕FX 'z←useiso' 'z←iso.x+1'
useiso
      useiso
   #.useiso 
43
      iEvaluate←{t←{⎕DL 0.05 ⋄ r←'put'⊣⎕TPUT 7}&0 ⋄ ⎕TGET 7}
      1+iso.x
put
8
      ⍝ every step that needs the value waits for it there, while a thread
      ⍝ that serves the requests runs
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      iEvaluate←{r←3 ⎕TPUT 8 ⋄ ⎕TGET 7}
      v←10 20 30 40
      v[iso.x] ⋄ ⎕←iso.x ⋄ {iso.x+1}0 ⋄ {iso.x>5:'big' ⋄ 'small'}0
30
3
4
small
      (iso.x iso.x)+iso.x×10 ⋄ z←iso.x+1 ⋄ z ⋄ (iso.x+1)×2 ⋄ ⍳iso.x ⋄ iso.x[1]
33 33
4
8
1 2 3
RANK ERROR
|      (iso.x iso.x)+iso.x×10 ⋄ z←iso.x+1 ⋄ z ⋄ (iso.x+1)×2 ⋄ ⍳iso.x ⋄ iso.x[1]
|                                                                          ∧
      v[2]←iso.x ⋄ (2↑v)←iso.x iso.x ⋄ v
3 3 30 40
      ⍝ so does an assignment through a name that holds a proxy
      iEvaluate←{r←(4⊃⍵,⊂3)⎕TPUT 8 ⋄ v←⎕TGET 7 ⋄ 4=≢⍵:⎕←'set' v ⋄ v}
      p←iso.x ⋄ p←5 ⋄ w←p←6 ⋄ w ⋄ p
 set  5
 set  6
6
3
      ⎕FX 'z←setp' 'p←9' 'z←p+1'
setp
      setp
 set  9
4
      ⎕TKILL srv
      ⍝ an error in it suspends it, and the statement that asked goes on
      ⍝ with the value it gives once resumed
      ⎕FX 'z←iEvaluate y' 'z←÷0'
iEvaluate
      useiso
DOMAIN ERROR: Divide by zero
iEvaluate[1] z←÷0
|               ∧
      )SI
iEvaluate[1]*
useiso[1]
      z←42 ⋄ →2
43
      )SI
      ⍝ the value shown at the session is asked for too
      iEvaluate←{42}
      iso.x
42
