#! -q
      ⍝ each window sum, with zero fill at the edges
      {+/,⍵}⌺3 3⊢3 3⍴⍳9
12 21 16
27 45 33
24 39 28
      ⍴{⊢⍵}⌺3 3⊢4 5⍴⍳20
4 5 3 3
      ({⍵}⌺3 3⊢4 5⍴⍳20)≡{⊢⍵}⌺3 3⊢4 5⍴⍳20
1
      {⊢⍵}⌺3 3⊢3 3⍴⍳9
0 0 0
0 1 2
0 4 5
     
0 0 0
1 2 3
4 5 6
     
0 0 0
2 3 0
5 6 0
     
     
0 1 2
0 4 5
0 7 8
     
1 2 3
4 5 6
7 8 9
     
2 3 0
5 6 0
8 9 0
     
     
0 4 5
0 7 8
0 0 0
     
4 5 6
7 8 9
0 0 0
     
5 6 0
8 9 0
0 0 0
      {,⍵}⌺1 3⊢2 3⍴⍳6
0 1 2
1 2 3
2 3 0
     
0 4 5
4 5 6
5 6 0
      {⊂⍵}⌺3 1⊢3 2⍴0.5 1.5 2.5 3.5
 0    0   
 0.5  1.5 
 2.5  3.5 
 0.5  1.5 
 2.5  3.5 
 0.5  1.5 
 2.5  3.5 
 0.5  1.5 
 0    0   
      {⊢⍵}⌺1 3⊢2 3⍴1 0 1 1
0 1 0
     
1 0 1
     
0 1 0
     
     
0 1 1
     
1 1 0
     
1 0 0
      ⍝ the fill description as left argument, one item per windowed axis
      {⍺}⌺3⊢⍳5
 1
 0
 0
 0
¯1
      {⍺}⌺3 3⊢3 4⍴0
 1  1
 1  0
 1  0
 1 ¯1
     
 0  1
 0  0
 0  0
 0 ¯1
     
¯1  1
¯1  0
¯1  0
¯1 ¯1
      ⍝ even sizes, movements and partial specifications run the model
      {+/,⍵}⌺4 4⊢5 5⍴⍳25
 63  90 102  81
114 160 176 138
174 240 256 198
153 210 222 171
      {+/,⍵}⌺(2 2⍴3 3 2 2)⊢5 5⍴⍳25
16  33 28
69 117 87
76 123 88
      {+/,⍵}⌺(,3)⊢3 2⍴⍳6
10 21 18
      {+/,⍵}⌺6⊢⍳5
10 15 15 14
      {⊢⍵}⌺3 3⊢3 3⍴'abcdefghi'
   
 ab
 de
   
   
abc
def
   
   
bc 
ef 
   
   
 ab
 de
 gh
   
abc
def
ghi
   
bc 
ef 
hi 
   
   
 de
 gh
   
   
def
ghi
   
   
ef 
hi 
   
      ⍝ errors of the operator
      {⊢⍵}⌺(1 2⍴3)⊢⍳5
LENGTH ERROR
|      {⊢⍵}⌺(1 2⍴3)⊢⍳5
|         ∧
      {⊢⍵}⌺3⊢5
RANK ERROR
|      {⊢⍵}⌺3⊢5
|         ∧
      {⊢⍵}⌺0⊢⍳5
DOMAIN ERROR
|      {⊢⍵}⌺0⊢⍳5
|         ∧
      {⊢⍵}⌺7⊢⍳5
DOMAIN ERROR
|      {⊢⍵}⌺7⊢⍳5
|         ∧
      {⊢⍵}⌺3 3 3⊢3 3⍴0
LENGTH ERROR
|      {⊢⍵}⌺3 3 3⊢3 3⍴0
|         ∧
      {⊢⍵}⌺1.5⊢⍳5
DOMAIN ERROR
|      {⊢⍵}⌺1.5⊢⍳5
|         ∧
      {⊢⍵}⌺'a'⊢⍳5
DOMAIN ERROR
|      {⊢⍵}⌺'a'⊢⍳5
|         ∧
      {⊢⍵}⌺(2 2 2⍴1)⊢⍳5
RANK ERROR
|      {⊢⍵}⌺(2 2 2⍴1)⊢⍳5
|         ∧
      {⊢⍵}⌺(2 1⍴3 0)⊢⍳5
DOMAIN ERROR
|      {⊢⍵}⌺(2 1⍴3 0)⊢⍳5
|         ∧
      2 {⊢⍵}⌺3⊢⍳5
SYNTAX ERROR
|      2{⊢⍵}⌺3⊢⍳5
|          ∧
      ⍝ a kernel refuses a window larger than the matrix, the model takes it
      {⊢⍵}⌺3 3⊢2 5⍴⍳10
LENGTH ERROR
|      {⊢⍵}⌺3 3⊢2 5⍴⍳10
|         ∧
      ⍴{⍺⊢⍵}⌺3 3⊢2 5⍴⍳10
2 5 3 3
      {+/,⍵}⌺3 3⊢5 2⍴1
LENGTH ERROR
|      {+/,⍵}⌺3 3⊢5 2⍴1
|           ∧
      {∨/,⍵}⌺3 3⊢2 5⍴1
LENGTH ERROR
|      {∨/,⍵}⌺3 3⊢2 5⍴1
|           ∧
      ⍝ the reductions of bits, fill counting as 0
      {∧/,⍵}⌺3 3⊢4 5⍴1
0 0 0 0 0
0 1 1 1 0
0 1 1 1 0
0 0 0 0 0
      {=/,⍵}⌺3 3⊢3 4⍴1
0 0 0 0
0 1 1 0
0 0 0 0
      {≠/,⍵}⌺3 3⊢3 4⍴1 0
0 0 0 0
1 0 1 1
0 0 0 0
      ⍝ weighted sums, compared, and several filters at once
      W←3 3⍴0 1 0 1 ¯4 1 0 1 0 ⋄ V←2 ⋄ W3←2 3 3⍴⍳18 ⋄ WF←3 3⍴0.5 ¯1 0.25
      {+/,W×⍵}⌺3 3⊢4 4⍴⍳16
  3   2   1  ¯5
 ¯4   0   0  ¯9
 ¯8   0   0 ¯13
¯29 ¯18 ¯19 ¯37
      {2<+/,W×⍵}⌺3 3⊢4 4⍴1 0 1
0 1 0 0
1 0 0 1
0 0 1 0
0 1 0 0
      ⍴{+/⍪W3×⍤2⊢⍵}⌺3 3⊢4 5⍴⍳20
4 5 2
      ⍝ sums equal to the threshold: ≥ holds and > does not
      I3←3 3⍴1 0 0 0 ⋄ {2≥+/,W×⍵}⌺3 3⊢I3
1 1 1
1 1 1
1 1 1
      {2>+/,W×⍵}⌺3 3⊢I3
1 0 1
0 1 0
1 0 1
      E←{(⍎'{',⍺,'}⌺',⍵)≡⍎'{0⊢',⍺,'}⌺',⍵}
      '2≥+/,W×⍵' '2>+/,W×⍵' '2≤+/,W×⍵' '2<+/,W×⍵' '2=+/,W×⍵' '2≠+/,W×⍵' E¨⊂'3 3⊢I3'
1 1 1 1 1 1
      ⍝ a threshold within the tolerance of a whole sum is compared tolerantly
      T←2+1E¯15 ⋄ {T=+/,W×⍵}⌺3 3⊢3 3⍴1 0 0 0
0 1 0
1 0 1
0 1 0
      ⎕CT←0 ⋄ {T=+/,W×⍵}⌺3 3⊢3 3⍴1 0 0 0 ⋄ ⎕CT←1E¯14
0 0 0
0 0 0
0 0 0
      ⍝ errors of the weights and the threshold
      {+/,W×⍵}⌺3 3⊢2 5⍴1
LENGTH ERROR
|      {+/,W×⍵}⌺3 3⊢2 5⍴1
|             ∧
      {+/,W3×⍵}⌺3 3⊢5 5⍴1
RANK ERROR
|      {+/,W3×⍵}⌺3 3⊢5 5⍴1
|              ∧
      {+/⍪W×⍤2⊢⍵}⌺3 3⊢5 5⍴1
RANK ERROR
|      {+/⍪W×⍤2⊢⍵}⌺3 3⊢5 5⍴1
|                ∧
      W0←0 3 3⍴0 ⋄ {+/⍪W0×⍤2⊢⍵}⌺3 3⊢5 5⍴1
LENGTH ERROR
|      W0←0 3 3⍴0 ⋄ {+/⍪W0×⍤2⊢⍵}⌺3 3⊢5 5⍴1
|                              ∧
      W5←3 5⍴1 ⋄ {+/,W5×⍵}⌺3 3⊢5 5⍴1
LENGTH ERROR
|      W5←3 5⍴1 ⋄ {+/,W5×⍵}⌺3 3⊢5 5⍴1
|                         ∧
      WC←3 3⍴'a' ⋄ {+/,WC×⍵}⌺3 3⊢5 5⍴1
DOMAIN ERROR
|      WC←3 3⍴'a' ⋄ {+/,WC×⍵}⌺3 3⊢5 5⍴1
|                           ∧
      {+/,W×⍵}⌺3 3⊢5 5⍴'a'
DOMAIN ERROR
|      {+/,W×⍵}⌺3 3⊢5 5⍴'a'
|             ∧
      T←,2 ⋄ {T<+/,W×⍵}⌺3 3⊢5 5⍴1
RANK ERROR
|      T←,2 ⋄ {T<+/,W×⍵}⌺3 3⊢5 5⍴1
|                      ∧
      ⍝ forms not recognised, and arguments the kernels leave alone, run the model
      WJ←3 3⍴0J1 ⋄ {+/,WJ×⍵}⌺3 3⊢3 3⍴1
0J4 0J6 0J4
0J6 0J9 0J6
0J4 0J6 0J4
      {+/,W×⍵}⌺3 3⊢3 3⍴⊂1 2
 ¯2 ¯4  ¯1 ¯2  ¯2 ¯4 
 ¯1 ¯2  0 0    ¯1 ¯2 
 ¯2 ¯4  ¯1 ¯2  ¯2 ¯4 
      {+/,(W)×⍵}⌺3 3⊢2 5⍴1
¯2 ¯1 ¯1 ¯1 ¯2
¯2 ¯1 ¯1 ¯1 ¯2
      ⍝ the operand sees the locals of the function that applies stencil
      lv←1 ⋄ ⎕FX 'z←stencillocal;lv' 'lv←5' 'z←{lv}⌺3⊢1 1 2'
stencillocal
      stencillocal
5 5 5
