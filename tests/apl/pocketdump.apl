#! -q
      ⍝ 16: the words of the pockets reachable from ⍵ as hexadecimal text.
      t←16⌶⊂1 2 3
      ≢t
1
      ⍴¨t
 67 
      t←1(16⌶)⊂1 2 3
      ≢t
2
      ∧/{0=17|1+≢⍵}¨t
1
      n←(1+≢⊃t)÷17 ⋄ ∧/' '=(⊃t)[17×⍳n-1]
1
      (⊃t)[17×⍳n-1]←'|' ⋄ ∧/(⊃t)∊'0123456789abcdef|'
1
      ⍝ The first word is the size word, negative while in use.
      16↑⊃t
fffffffffffffffc
      (¯1+17×n)=≢⊃t
1
      t←1(16⌶)(1 2)(3 'ab')
      ≢t
5
      ⍴16⌶5
1
      17|1+≢⊃16⌶⍳100
0
      t←16⌶'abc'
      ∧/(⊃t)∊'0123456789abcdef '
1
      ⍝ Options
      8(16⌶)1
DOMAIN ERROR
|      8(16⌶)1
|       ∧
      ¯1(16⌶)1
DOMAIN ERROR
|      ¯1(16⌶)1
|        ∧
      1 2(16⌶)1
LENGTH ERROR
|      1 2(16⌶)1
|         ∧
      ≢7(16⌶)1 2 3
1
      ≢7(16⌶)⊂1 2 3
2
      ⍝ 20: the reference graph, made while the heap may move under every allocation
      r←20⌶¯3 1
      (≢⊃r)=≢2⊃r
1
      r←20⌶0 0
      (⍴2⊃r)≡2⍴≢⊃r
1
      ∧/{(64=⊃⌽⍴⍵)∧1≤≢⍵}¨⊃r
1
