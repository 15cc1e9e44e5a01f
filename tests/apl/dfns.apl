#! -q
      2{⍺+⍵}3
5
      1 2{⍺,⍵}3 4
1 2 3 4
      ⍝ A call in tail position replaces its own frame: the depth stays constant
      ⍝ (a million calls: the unit test of tail calls, outside the stress mode)
      {⍵=0:'done' ⋄ ∇⍵-1}10000
done
      1000>|({⍵=0:⎕WA ⋄ ∇⍵-1}1000)-{⍵=0:⎕WA ⋄ ∇⍵-1}10000
1
      1000<|({⍵=0:⎕WA ⋄ 0+∇⍵-1}1000)-{⍵=0:⎕WA ⋄ 0+∇⍵-1}2000
1
      {⍵=0:0 ⋄ 1+∇⍵-1}1000
1000
      {⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}15
610
      ⍝ A call through ∇ brings nothing of the running call: a monadic call has no ⍺
      2{⍺←100 ⋄ ⍵=0:⍺ ⋄ 0+∇⍵-1}3
100
      2{⍵=0:⍺ ⋄ 0+∇⍵-1}1
VALUE ERROR
|      2{⍵=0:⍺ ⋄ 0+∇ ⍵-1}1
|            ∧
      2{⍵=0:⍺ ⋄ 0+⍺∇⍵-1}2
2
      ⍝ A false last guard returns no value
      2×{⍵>5:⍵}3
VALUE ERROR: No result was provided when the context expected one
|      2×{⍵>5:⍵}3
|        ∧
      {⍵>5:⍵}3
      {}0
      {0:1:2}0
SYNTAX ERROR
|      {0:1:2}0
|      ∧
      {1:1:2}0
SYNTAX ERROR
|      {1:1:2}0
|      ∧
      {2:3}0
DOMAIN ERROR
|      {2:3}0
|      ∧
      {1 2:3}0
LENGTH ERROR
|      {1 2:3}0
|      ∧
      {⍵>0:'pos' ⋄ ⍵<0:'neg' ⋄ 'zero'}5
pos
      {⍵>0:'pos' ⋄ ⍵<0:'neg' ⋄ 'zero'}¯5
neg
      {⍵>0:'pos' ⋄ ⍵<0:'neg' ⋄ 'zero'}0
zero
      {⍺←- ⋄ ⍺ ⍵}3
¯3
      2{⍺←- ⋄ ⍺ ⍵}3
2 3
      {⍺←10 ⋄ ⍺+⍵}1
11
      3{⍺←10 ⋄ ⍺+⍵}1
4
      {⍺←1 ⋄ ⍺←2 ⋄ ⍺}0
1
      ⍝ Names assigned in a dfn are its locals
      x←5 ⋄ {x←1 ⋄ x}0 ⋄ x
1
5
      {x←⍵ ⋄ x←x+1 ⋄ x}4
5
      x
5
      {x←⍵ ⋄ {x}0}7
7
      x
5
      {⎕IO←0 ⋄ ⍳3}0
0 1 2
      ⎕IO
1
      {⍵ {⍺×⍵} ⍵+1}3
12
      ⍺
SYNTAX ERROR
|      ⍺
|      ∧
      {⍺}3
VALUE ERROR
|      {⍺}3
|      ∧
      {⍵
SYNTAX ERROR
|      {⍵
|        ∧
      ⍝ A dfn as each's operand runs every item in one frame: each item starts
      ⍝ afresh, without the names, ⍺ or the default left argument of the last
      x←9 ⋄ {⍵=1:x ⋄ x←⍵ ⋄ x}¨2 1
2 9
      x
9
      {⍺←10 ⋄ ⍺+⍵}¨1 2
11 12
      {⍺←- ⋄ ⍺ ⍵}¨1 2
¯1 ¯2
      2{⍺←- ⋄ ⍺ ⍵}¨1 2
 2 1  2 2 
      1 2 3{⍺×⍵}¨4 5 6
4 10 18
      10{⍺+⍵}¨1 2
11 12
      {⍵ ⍵}¨1 2
 1 1  2 2 
      {⍵+{⍵×2}¨⍵}¨(1 2)(3 4)
 3 6  9 12 
      {⍵=0:'x' ⋄ ∇⍵-1}¨3 4
xx
      (-{⍺⍺ ⍵})¨1 2 3
¯1 ¯2 ¯3
      2(+{⍺ ⍺⍺ ⍵})¨1 2 3
3 4 5
      ⍴{⍵+1}¨⍬
0
      ⍝ An item without a value, where one is wanted; an error on an item
      2×{⍵>2:⍵}¨3 4
6 8
      2×{⍵>2:⍵}¨3 4 1 5
VALUE ERROR: No result was provided when the context expected one
|      2×{⍵>2:⍵}¨3 4 1 5
|              ∧
      {⍵>2:⍵}¨3 4 1 5
      {⍵÷⍵-2}¨1 2 3
DOMAIN ERROR: Divide by zero
|      {⍵÷⍵-2}¨1 2 3
|        ∧
      {⍵+1}¨1 2
2 3
      ⍝ an error in a dfn on one line is cut back to where it was called;
      ⍝ one written over lines stays suspended at its line
      g←{÷⍵}
      g 0
DOMAIN ERROR: Divide by zero
|      g←{÷⍵}
|         ∧
      ⍴⎕LC
0
      ⎕FX 'h←{' '÷⍵' '}'
h
      h 0
DOMAIN ERROR: Divide by zero
h[1] ÷⍵
     ∧
      ⎕LC
1
      →
      ⍴⎕LC
0
      ⎕FX 'r←t x' 'r←{÷⍵}x'
t
      t 0
DOMAIN ERROR: Divide by zero
t[1] r←{÷⍵}x
|        ∧
      ⎕LC
1
      →
