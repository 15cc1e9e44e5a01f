#! -q
      ⍝ the variable of no name that indexed and selective stores go through is kept by the call for its next store
      ⎕FX 'r←t1 n;i' 'r←n⍴0' ':For i :In ⍳n' 'r[i]←i×i' ':EndFor'
t1
      ⎕FX 'r←u1 n;i' 'r←n⍴0' ':For i :In ⍳n' 'r[i]←i×i' ':EndFor'
u1
      ⎕FX 'r←t2 n;i;a' 'r←⍬' 'a←3⍴0' ':For i :In ⍳n' 'a[1+3|i]←⊂a' '(⊃a)←i' 'r,←≡a' ':EndFor'
t2
      ⎕FX 'r←u2 n;i;a' 'r←⍬' 'a←3⍴0' ':For i :In ⍳n' 'a[1+3|i]←⊂a' '(⊃a)←i' 'r,←≡a' ':EndFor'
u2
      ⎕FX 'r←t3 n;a' 'a←n 2⍴0' 'a[n;]←n' 'r←+/,a' '→(n≤1)/0' 'r←r+t3 n-1' 'a[1;2]←÷d' 'r←r++/,a'
t3
      ⎕FX 'r←u3 n;a' 'a←n 2⍴0' 'a[n;]←n' 'r←+/,a' '→(n≤1)/0' 'r←r+u3 n-1' 'a[1;2]←÷d' 'r←r++/,a'
u3
      d←0
      c4←{a←⍵ ⋄ a[1]←2 ⋄ b←a ⋄ b[2]←3 ⋄ a[3]×←4 ⋄ (2↑a)←9 ⋄ a b}
      u4←{a←⍵ ⋄ a[1]←2 ⋄ b←a ⋄ b[2]←3 ⋄ a[3]×←4 ⋄ (2↑a)←9 ⋄ a b}
      ⍴¨2(400⌶)¨'t1' 't2' 't3' 'c4'
 0 4  0 4  0 4  0 4 
      1(400⌶)'t1' 't2' 't3' 'c4' 'u1' 'u2' 'u3' 'u4'
1 1 1 1 0 0 0 0
      (t1 5)≡u1 5
1
      (t2 7)≡u2 7
1
      t2 7
¯2 ¯3 ¯3 ¯4 ¯5 ¯5 ¯6
      (c4 ⍳5)≡u4 ⍳5
1
      c4 ⍳5
 9 9 12 4 5  2 3 3 4 5 
      t3 3
DOMAIN ERROR: Divide by zero
t3[6] a[1;2]←÷d
|             ∧
      )SI
t3[6]*
t3[5]
      a
0 0
2 2
      d←1
      →⎕LC
24
      )SI
      d←0
      u3 3
DOMAIN ERROR: Divide by zero
u3[6] a[1;2]←÷d
|             ∧
      )SI
u3[6]*
u3[5]
      a
0 0
2 2
      d←1
      →⎕LC
24
