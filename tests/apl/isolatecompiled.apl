#! -q
      ⍝ compiled dfns and functions meeting names that hold an isolate's proxies
      ⍝ ask for their values under the request frame, as uncompiled ones do:
      ⍝ iEvaluate waits for another thread before it answers, and logs each
      ⍝ request (get, or set and the value)
      iso←⎕NS '' ⋄ 1(700⌶)iso
0
      iSyntax←{2 0}
      store←⎕NS '' ⋄ store.x←1 2 3 ⋄ store.s←5
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      log←{⎕←(2⊃⊃⍵),(3<≢⍵)⍴⊂'set'(4⊃⍵,0)}
      iEvaluate←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ r←log ⍵ ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      p←iso.x ⋄ v←iso.s
      ⍝ dfns: a read, indexed assignments, guards, a default left argument, a
      ⍝ local assigned before the statement that meets the proxy
      c1←{p+⍵} ⋄ c2←{p[2]←⍵ ⋄ p} ⋄ c3←{p[1]+←⍵ ⋄ 0} ⋄ c4←{v>⍵:'big' ⋄ 'small'} ⋄ c5←{⍵:v ⋄ 0} ⋄ c6←{⍺←v ⋄ ⍺+⍵} ⋄ c7←{a←⍵×2 ⋄ a+v}
      u1←{p+⍵} ⋄ u2←{p[2]←⍵ ⋄ p} ⋄ u3←{p[1]+←⍵ ⋄ 0} ⋄ u4←{v>⍵:'big' ⋄ 'small'} ⋄ u5←{⍵:v ⋄ 0} ⋄ u6←{⍺←v ⋄ ⍺+⍵} ⋄ u7←{a←⍵×2 ⋄ a+v}
      cs←'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7'
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1
      c1 1
x
2 3 4
      u1 1
x
2 3 4
      c2 9
x
x  set  1 9 3  
x
1 9 3
      u2 8
x
x  set  1 8 3  
x
1 8 3
      c3 10
x
x  set  11 8 3  
0
      u3 10
x
x  set  21 8 3  
0
      store.x
21 8 3
      c4 3
s
big
      u4 3
s
big
      c4 30
s
small
      u4 30
s
small
      c5 1
s
5
      u5 1
s
5
      c5 0
0
      u5 0
0
      c6 1
s
6
      u6 1
s
6
      10 c6 1
11
      10 u6 1
11
      c7 1
s
7
      u7 1
s
7
      ⍝ nested dfns compiled with the dfn around them
      c13←{1+{p+⍵}⍵} ⋄ u13←{1+{p+⍵}⍵} ⋄ c14←{a←⍵ ⋄ {⍺+p+⍵}/a} ⋄ u14←{a←⍵ ⋄ {⍺+p+⍵}/a}
      2(400⌶)¨'c13' 'c14'
      (c13 1)(u13 1)
x
x
 23 10 5  23 10 5 
      (c14 1 2)(u14 1 2)
x
x
  24 11 6    24 11 6  
      1(400⌶)'c13' 'c14'
1 1
      ⍝ the code stays: the next call checks again
      1(400⌶)cs
1 1 1 1 1 1 1
      ⍝ called from compiled code, which goes on with the value
      c11←{2×c1 ⍵} ⋄ c12←{(c7 ⍵),c4 ⍵} ⋄ 2(400⌶)¨'c11' 'c12'
      c11 1
x
44 18 8
      c12 1
s
s
7 big
      1(400⌶)'c11' 'c12'
1 1
      ⍝ traditional functions: a line, a statement after a diamond, a loop and a
      ⍝ branch of :If around the statement, indexed assignment; a local given the
      ⍝ proxy then assigns through it, as from the tokens
      ⎕FX 'reset' 'store.x←1 2 3 ⋄ store.s←5'
reset
      ⎕FX 'r←t1 y' 'r←p+y' ⋄ ⎕FX 'r←s1 y' 'r←p+y'
t1
s1
      ⎕FX 'r←t2 y;a' 'a←y×10 ⋄ r←a+v' ⋄ ⎕FX 'r←s2 y;a' 'a←y×10 ⋄ r←a+v'
t2
s2
      ⎕FX 'r←t3 y;i' 'r←0' ':For i :In ⍳y' 'r←r+i×v' ':EndFor' ⋄ ⎕FX 'r←s3 y;i' 'r←0' ':For i :In ⍳y' 'r←r+i×v' ':EndFor'
t3
s3
      ⎕FX 'r←t4 y' ':If y' 'r←v' ':Else' 'r←p' ':EndIf' 'r←r,0' ⋄ ⎕FX 'r←s4 y' ':If y' 'r←v' ':Else' 'r←p' ':EndIf' 'r←r,0'
t4
s4
      ⎕FX 'r←t5 y' 'r←p[y]' 'p[y]←r+100' 'r←r,p' ⋄ ⎕FX 'r←s5 y' 'r←p[y]' 'p[y]←r+100' 'r←r,p'
t5
s5
      ts←'t1' 't2' 't3' 't4' 't5'
      2(400⌶)¨ts
      1(400⌶)ts
1 1 1 1 1
      reset ⋄ (t1 1)(s1 1)
x
x
 2 3 4  2 3 4 
      reset ⋄ (t2 1)(s2 1)
s
s
15 15
      reset ⋄ (t3 3)(s3 3)
s
s
s
s
s
s
30 30
      reset ⋄ t4 1
s
s  set  5 0  
s
5 0
      store.s
5 0
      reset ⋄ s4 1
s
s  set  5 0  
s
5 0
      store.s
5 0
      reset ⋄ t4 0
x
x  set  1 2 3 0  
x
1 2 3 0
      reset ⋄ s4 0
x
x  set  1 2 3 0  
x
1 2 3 0
      reset ⋄ t5 2
x
x
x  set  1 102 3  
x
2 1 102 3
      reset ⋄ s5 2
x
x
x  set  1 102 3  
x
2 1 102 3
      reset
      ⎕FX 'r←t9 y' 'r←(t1 y),t2 y' ⋄ 2(400⌶)'t9'
t9
      t9 1
s
x
2 3 4 15
      1(400⌶)ts,⊂'t9'
1 1 1 1 1 1
      ⍝ control keywords whose lines name the proxies: the line runs again from
      ⍝ its tokens
      ⎕FX 'r←k1 y' ':If v>y' 'r←1' ':Else' 'r←0' ':EndIf' ⋄ ⎕FX 'r←j1 y' ':If v>y' 'r←1' ':Else' 'r←0' ':EndIf'
k1
j1
      ⎕FX 'r←k2 y;i' 'r←i←0' ':While i<v' 'i←i+1 ⋄ r←r+y' ':EndWhile' ⋄ ⎕FX 'r←j2 y;i' 'r←i←0' ':While i<v' 'i←i+1 ⋄ r←r+y' ':EndWhile'
k2
j2
      ⎕FX 'r←k3 y;i' 'r←0' ':For i :In ⍳v' 'r←r+i×y' ':EndFor' ⋄ ⎕FX 'r←j3 y;i' 'r←0' ':For i :In ⍳v' 'r←r+i×y' ':EndFor'
k3
j3
      ⎕FX 'r←k4 y' 'r←1' ':GoTo 2+v×y' 'r←2 ⋄ →0' 'r←3 ⋄ →0' 'r←4' ⋄ ⎕FX 'r←j4 y' 'r←1' ':GoTo 2+v×y' 'r←2 ⋄ →0' 'r←3 ⋄ →0' 'r←4'
k4
j4
      ⎕FX 'r←k5 y;i' 'r←0' ':For i :In ⍳y' ':If i=2' 'r←r+v' ':EndIf' ':EndFor' ⋄ ⎕FX 'r←j5 y;i' 'r←0' ':For i :In ⍳y' ':If i=2' 'r←r+v' ':EndIf' ':EndFor'
k5
j5
      ⎕FX 'r←k6 y' ':If y=1' 'r←''one''' ':ElseIf v>y' 'r←''less''' ':ElseIf y=v' 'r←''same''' ':Else' 'r←''more''' ':EndIf' 'r←r,''!'''
k6
      ⎕FX 'r←j6 y' ':If y=1' 'r←''one''' ':ElseIf v>y' 'r←''less''' ':ElseIf y=v' 'r←''same''' ':Else' 'r←''more''' ':EndIf' 'r←r,''!'''
j6
      ⎕FX 'r←k7 y' ':Select v' ':Case 5' 'r←''five''' ':Case 6' 'r←p' ':Else' 'r←''other''' ':EndSelect'
k7
      ⎕FX 'r←j7 y' ':Select v' ':Case 5' 'r←''five''' ':Case 6' 'r←p' ':Else' 'r←''other''' ':EndSelect'
j7
      ⎕FX 'r←k8 y;i' 'r←0' ':For i :In p' 'r←r+i×y' ':EndFor' ⋄ ⎕FX 'r←j8 y;i' 'r←0' ':For i :In p' 'r←r+i×y' ':EndFor'
k8
j8
      ks←'k1' 'k2' 'k3' 'k4' 'k5' 'k6' 'k7' 'k8'
      2(400⌶)¨ks
      reset ⋄ (k1 1)(j1 1)
s
s
1 1
      reset ⋄ (k1 9)(j1 9)
s
s
0 0
      reset ⋄ store.s←2 ⋄ (k2 5)(j2 5)
s
s
s
s
s
s
10 10
      reset ⋄ store.s←3 ⋄ (k3 10)(j3 10)
s
s
60 60
      reset ⋄ store.s←1 ⋄ (k4 1)(j4 1)
s
s
2 2
      reset ⋄ store.s←2 ⋄ (k4 1)(j4 1)
s
s
3 3
      reset ⋄ (k5 3)(j5 3)
s
s
5 5
      reset ⋄ (k6 1)(j6 1)
 one!  one! 
      reset ⋄ (k6 2)(j6 2)
s
s
 less!  less! 
      reset ⋄ (k6 5)(j6 5)
s
s
s
s
 same!  same! 
      reset ⋄ (k6 9)(j6 9)
s
s
s
s
 more!  more! 
      reset ⋄ (k7 0)(j7 0)
s
s
 five  five 
      reset ⋄ store.s←6 ⋄ (k7 0)(j7 0)
s
s
x
x
 1 2 3  1 2 3 
      reset ⋄ store.s←7 ⋄ (k7 0)(j7 0)
s
s
 other  other 
      reset ⋄ (k8 10)(j8 10)
x
x
60 60
      reset
      1(400⌶)ks
1 1 1 1 1 1 1 1
      ⍝ locals kept in their names, which a called function reads
      ⎕FX 'r←geta' 'r←a'
geta
      c20←{a←⍵×2 ⋄ b←geta ⋄ b+v} ⋄ u20←{a←⍵×2 ⋄ b←geta ⋄ b+v} ⋄ ⎕FX 'r←t21 y;a' 'a←y' 'r←geta+v'
t21
      2(400⌶)¨'c20' 't21'
      reset ⋄ (c20 1)(u20 1)(t21 3)
s
s
s
7 7 8
      1(400⌶)'c20' 't21'
1 1
      ⍝ a locked function
      ⎕FX 'r←t6 y' 'r←v+y'
t6
      2(400⌶)'t6'
      1 ⎕LOCK 't6'
      t6 1
s
6
      ⍝ a proxy as the argument of a compiled function: the call runs from the
      ⍝ tokens, where its value is asked
      c8←{⍵+1} ⋄ ⎕FX 'r←t8 y' 'r←y×2'
t8
      2(400⌶)¨'c8' 't8'
      c8 p
x
2 3 4
      1 c8 v
s
6
      t8 v
s
10
      {c8 ⍵}v
s
6
      c8 1
2
      ⍝ a statement naming many names, the proxy's last
      ⍎¨{'a',(⍕⍵),'←1'}¨⍳40
      ⍎'c9←{',(∊{'a',(⍕⍵),'+'}¨⍳40),'v+⍵}'
      2(400⌶)'c9'
      +/'namecheck'⍷4(400⌶)'c9'
41
      c9 1
s
46
      1(400⌶)'c9'
1
      ⍝ a name given a proxy inside the statement, by a call made there: the
      ⍝ primitive asks for its value and the code goes on
      ⎕FX 'r←setg y' 'g←iso.x ⋄ r←y'
setg
      m1←{g+setg ⍵} ⋄ n1←{g+setg ⍵} ⋄ m2←{(g×2),setg ⍵} ⋄ n2←{(g×2),setg ⍵}
      g←0 ⋄ 2(400⌶)¨'m1' 'm2'
      reset ⋄ ⎕EX 'g' ⋄ g←10 ⋄ m1 1
x
2 3 4
      reset ⋄ ⎕EX 'g' ⋄ g←10 ⋄ n1 1
x
2 3 4
      reset ⋄ ⎕EX 'g' ⋄ g←10 ⋄ m2 1
x
2 4 6 1
      reset ⋄ ⎕EX 'g' ⋄ g←10 ⋄ n2 1
x
2 4 6 1
      1(400⌶)'m1' 'm2'
1 1
      ⍝ names that hold no proxy: the code runs on
      w←1 2 3 ⋄ c10←{w+⍵} ⋄ 2(400⌶)'c10'
      c10 1
2 3 4
      ⍝ an error in iEvaluate reaches the caller as from the tokens
      iEvaluate←{(,'s')≡2⊃⊃⍵:⎕SIGNAL 11 ⋄ store⍎2⊃⊃⍵}
      c1 1
2 3 4
      c4 1
DOMAIN ERROR
|      c1←{p+⍵} ⋄ c2←{p[2]←⍵ ⋄ p} ⋄ c3←{p[1]+←⍵ ⋄ 0} ⋄ c4←{v>⍵:'big' ⋄ 'small'} ⋄ c5←{⍵:v ⋄ 0} ⋄ c6←{⍺←v ⋄ ⍺+⍵} ⋄ c7←{a←⍵×2 ⋄ a+v}
|                                                           ∧
      )RESET
      u4 1
DOMAIN ERROR
|      u1←{p+⍵} ⋄ u2←{p[2]←⍵ ⋄ p} ⋄ u3←{p[1]+←⍵ ⋄ 0} ⋄ u4←{v>⍵:'big' ⋄ 'small'} ⋄ u5←{⍵:v ⋄ 0} ⋄ u6←{⍺←v ⋄ ⍺+⍵} ⋄ u7←{a←⍵×2 ⋄ a+v}
|                                                           ∧
      )RESET
      ⎕TKILL srv
