#! -q
      ⍝ proxies inside arrays: a dfn's result that a proxy is stays one where
      ⍝ each collects it; a primitive, a derived function, an operator and the
      ⍝ session's display ask for every proxy of their arguments first, once each
      iso←⎕NS '' ⋄ 1(700⌶)iso
0
      iSyntax←{2 0}
      store←⎕NS '' ⋄ store.x←1 2 3 ⋄ store.s←5
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      calls←0
      iEvaluate←{calls+←1 ⋄ r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ n←2⊃⊃⍵ ⋄ 3<≢⍵:store{⍺⍎n,'←⍵'}4⊃⍵ ⋄ store⍎n}
      a←{iso.x}¨1 2 ⋄ s←{iso.s}¨⍳3 ⋄ calls
0
      a ⋄ calls
 1 2 3  1 2 3 
2
      calls←0 ⋄ r←+/s ⋄ r calls
15 3
      +/¨a
6 6
      ↑a
1 2 3
1 2 3
      ⊃⌽a
1 2 3
      a≡(1 2 3)(1 2 3)
1
      (⊂'ab'),s
 ab  5 5 5
      ≡1 1⍴⊂a
3
      {⍵}¨a
 1 2 3  1 2 3 
      ⌽⍤1⊢↑a
3 2 1
3 2 1
      ⎕←s
5 5 5
      ⍝ every place that holds the same proxy takes the one value
      p←iso.s ⋄ q←{p}¨⍳4
      calls←0 ⋄ r←(+/q)(q,q) ⋄ r calls
 20  5 5 5 5 5 5 5 5   2
      ⍝ the array keeps its proxies: each use asks anew
      store.x←'abc' ⋄ a
 abc  abc 
      store.x←1 2 3
      ⍝ an operand's results are asked for before the operator goes on
      {iso.s}⍤0⊢1 2
5 5
      1 2+.{iso.s}3 4
10
      {iso.s}⌸1 1 2
5 5
      1 2∘.{iso.s}3
5 5
      {⍵+iso.s}⍣2⊢1
11
      ⍝ so is an operand that a proxy is, where the function is applied
      (+∘p)1 2
6 7
      (p∘+)¨1 2
6 7
      (1∘+⍣p)0
5
      ⍝ read through an array of namespaces, each isolate is asked in turn
      iso2←⎕NS '' ⋄ 1(700⌶)iso2
0
      (iso iso2).s
5 5
      (iso iso2).x
 1 2 3  1 2 3 
      ⍝ an error in iEvaluate is iEvaluate's, as for a proxy on its own
      iEvaluate←{÷0}
      +/s
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      ⎕TKILL srv
      ⍝ it suspends iEvaluate; resumed, the primitive goes on with the value
      ⍝ it gives and asks for the next proxy
      ⎕FX 'z←iEvaluate y' '→(~fail)/ok' 'fail←0 ⋄ z←÷0' 'ok:z←1'
iEvaluate
      fail←1 ⋄ +/s
DOMAIN ERROR: Divide by zero
iEvaluate[2] fail←0 ⋄ z←÷0
|                        ∧
      )SI
iEvaluate[2]*
      z←7 ⋄ →0
9
      )SI
