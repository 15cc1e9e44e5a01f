#! -q
#in a fresh directory
      ⍝ ⎕SAVE in a running function saves its frames and its place: a load goes on after the ⎕SAVE, which gives 0 there
      ⎕FX 'z←t;v' 'v←5' 'z←⎕SAVE ''w''' 'z←z,v'
t
      v←1
      t
1 5
      )LOAD w
DIR/w.vws saved TIME
0 5
      )SI
      v
1
      z
VALUE ERROR: Undefined name: z
|      z
|      ∧
      ⍝ two levels deep, over a suspended function: the callers go on and that suspension stays
      ⎕FX 'z←u' 'z←t'
u
      ⎕FX 's' '÷0'
s
      s
DOMAIN ERROR: Divide by zero
s[1] ÷0
     ∧
      u
1 5
      )LOAD w
DIR/w.vws saved TIME
0 5
      )SI
s[1]*
      v
1
      →
      )SI
      ⍝ the value goes on into the rest of its statement: an arrow, a function on its left, an indexed assignment, a strand, a branch
      ⎕FX 'm;a;x' 'a←10+⎕SAVE ''m1'' ⋄ ''a'' a' 'x←1 2 3 ⋄ x[2]←⎕SAVE ''m2'' ⋄ ''x'' x' '''strand''(2 3⍴⎕SAVE ''m3'')' '→(0=⎕SAVE ''m4'')/L' '''saved''' '→0' 'L:''loaded'''
m
      m
a 11
x 1 1 3 
 strand  1 1 1 
|         1 1 1 
saved
      )LOAD m1
DIR/m1.vws saved TIME
a 10
x 1 1 3 
 strand  1 1 1 
|         1 1 1 
saved
      )LOAD m2
DIR/m2.vws saved TIME
x 1 0 3 
 strand  1 1 1 
|         1 1 1 
saved
      )LOAD m3
DIR/m3.vws saved TIME
 strand  0 0 0 
|         0 0 0 
saved
      )LOAD m4
DIR/m4.vws saved TIME
loaded
      )SI
      ⍝ a statement that is ⎕SAVE alone goes on to the next
      ⎕FX 'n' '⎕SAVE ''w''' '''next'''
n
      n
1
next
      )LOAD w
DIR/w.vws saved TIME
0
next
      ⍝ a dfn, loaded by ⎕LOAD from the session
      {0=⎕SAVE ⍵:'loaded' ⋄ 'saved'}'w'
saved
      ⎕LOAD 'w'
loaded
      )SI
      ⎕WSID
DIR/w
      ⍝ the function's namespace is current again
      )CS
#
      'ns'⎕NS '' ⋄ ns.⎕FX 'r←g' 'r←⎕SAVE ''w''' 'r←r ⎕THIS'
g
      )CS ns
#.ns
      g
1  #.ns 
      )CS
#
      )LOAD w
DIR/w.vws saved TIME
0  #.ns 
      ⎕THIS
#.ns
      ⍝ ⎕LX does not run where the function goes on; it runs after a plain load
      ⎕LX←'⍴⎕SI' ⋄ ⎕FX 'z←t;v' 'v←5' 'z←⎕SAVE ''w''' 'z←z,v'
t
      t
1 5
      )LOAD w
DIR/w.vws saved TIME
0 5
      ⎕SAVE 'w'
1
      )LOAD w
DIR/w.vws saved TIME
0
      ⎕LX←''
      ⍝ read by a control keyword, a parenthesis, a bracket, a guard, a dfn's arrow, its last statement, ⍺←
      ⎕FX 'c' ':If ⎕SAVE ''w''' '''then''' ':Else' '''else''' ':EndIf' '''after'''
c
      c
then
after
      )LOAD w
DIR/w.vws saved TIME
else
after
      ⎕FX 'z←p' 'z←1+(⎕SAVE ''w'')' 'z←z,10'
p
      p
2 10
      )LOAD w
DIR/w.vws saved TIME
1 10
      ⎕FX 'z←b;⎕IO' '⎕IO←0' 'z←''ab''[⎕SAVE ''w''],''!'''
b
      b
b!
      )LOAD w
DIR/w.vws saved TIME
a!
      {⎕SAVE ⍵:'saved' ⋄ 'loaded'}'w'
saved
      )LOAD w
DIR/w.vws saved TIME
loaded
      ⎕FX 'z←d' 'z←{x←⎕SAVE ⍵ ⋄ x,5}''w'''
d
      d
1 5
      )LOAD w
DIR/w.vws saved TIME
0 5
      ⎕FX 'z←l' 'z←{⎕SAVE ⍵}''w''' 'z←z,6'
l
      l
1 6
      )LOAD w
DIR/w.vws saved TIME
0 6
      ⎕FX 'z←a' 'z←{⍺←⎕SAVE ⍵ ⋄ ⍺,7}''w'''
a
      a
1 7
      )LOAD w
DIR/w.vws saved TIME
0 7
      )SI
      ⍝ under ⍎, also from a namespace, and in a function called as ns.g
      )CS
#
      ⎕FX 'z←x' 'z←1+⍎''⎕SAVE ''''w''''''' 'z←z,7'
x
      x
2 7
      )LOAD w
DIR/w.vws saved TIME
1 7
      'ns'⎕NS '' ⋄ ⎕FX 'z←y' 'z←ns⍎''⎕THIS,⎕SAVE ''''w''''''' 'z←z,⎕THIS'
y
      y
 #.ns  1  # 
      )LOAD w
DIR/w.vws saved TIME
 #.ns  0  # 
      ns.⎕FX 'r←g' 'r←⎕SAVE ''w''' 'r←r,⎕THIS'
g
      ⎕FX 'z←n' 'z←ns.g' 'z←z,⎕THIS'
n
      n
1  #.ns  # 
      )LOAD w
DIR/w.vws saved TIME
0  #.ns  # 
      ns.⎕FX 'r←f y' 'r←y,⎕SAVE ''w''' 'r←r,⎕THIS'
f
      ⎕FX 'z←m' 'z←ns.f 5' 'z←z,⎕THIS'
m
      m
5 1  #.ns  # 
      )LOAD w
DIR/w.vws saved TIME
5 0  #.ns  # 
      ns.⎕FX 'r←(g op) y' 'r←g y'
op
      ⎕FX 'z←m' 'z←{⍵,⎕SAVE ''w''} ns.op 7'
m
      m
7 1
      )LOAD w
DIR/w.vws saved TIME
7 0
      ⍝ under operators that go on from their frames: the items before keep the values they had
      ⎕FX 'z←e' 'z←{⎕SAVE ⍵}¨''w'' ''v''' 'z←z,9'
e
      e
1 1 9
      )LOAD w
DIR/w.vws saved TIME
0 1 9
      )LOAD v
DIR/v.vws saved TIME
0 0 9
      ⎕FX 'z←e' 'z←⎕SAVE¨''w'' ''v'''
e
      e
1 1
      )LOAD v
DIR/v.vws saved TIME
1 0
      ⎕FX 'z←o' 'z←{⍵+⎕SAVE ''w''}⍣2⊢10'
o
      o
12
      )LOAD w
DIR/w.vws saved TIME
11
      ⎕FX 'z←r' 'z←{⍺,⎕SAVE ⍵}/''a'' ''w'''
r
      r
 a 1 
      )LOAD w
DIR/w.vws saved TIME
 a 0 
      ⎕FX 'z←k' 'z←{⎕SAVE ⍵}⍤1⊢2 1⍴''w'''
k
      k
1 1
      )LOAD w
DIR/w.vws saved TIME
1 0
      )SI
      ⍝ key runs its operand through a definition of its own, which goes on from its frames
      ⎕FX 'z←k' 'z←{⎕SAVE ''w''}⌸1 1 2'
k
      k
1 1
      )LOAD w
DIR/w.vws saved TIME
1 0
      )SI
      ⍝ under outer product it goes on in the operator, the pair being handled getting 0
      ⎕FX 'z←k' 'z←1 2∘.{⍺+⍵×⎕SAVE ''w''}3 4'
k
      k
4 5
5 6
      )LOAD w
DIR/w.vws saved TIME
4 5
5 2
      )SI
      ⍝ a damaged place is not resumed: the session goes on at the newest suspension
      ⍝ (at: where the place's record starts in the image, as 4-byte words)
      ⎕FX 'z←t;v' 'v←5' 'z←⎕SAVE ''w''' 'z←z,v'
t
      ⎕FX 'i←at;v' 'v←⎕NREAD ¯1 323 (⌊(⎕NSIZE ¯1)÷4) 0' 'i←¯1+⊃((v=24357)∧(0=1⌽v)∧4=4⌽v)/⍳⍴v'
at
      ⎕FX 'k damage x' '''w.vws'' ⎕NTIE ¯1' 'x ⎕NREPLACE ¯1 (4×k+at) 323' '⎕NUNTIE ¯1'
damage
      ⎕FX 'z←was k' '''w.vws'' ⎕NTIE ¯1' 'z←⎕NREAD ¯1 323 1 (4×k+at)' '⎕NUNTIE ¯1'
was
      ⍝ the read offset rewritten as it was: the place stands
      v←1
      t
1 5
      14 damage was 14
      )LOAD w
DIR/w.vws saved TIME
0 5
      ⍝ the read offset far past its line, one token further on, the check word, the statement-end mark
      t
1 5
      14 damage 100000000
      )LOAD w
DIR/w.vws saved TIME
      )SI
      t
1 5
      14 damage 1+was 14
      )LOAD w
DIR/w.vws saved TIME
      )SI
      t
1 5
      28 damage 0
      )LOAD w
DIR/w.vws saved TIME
      t
1 5
      20 damage 2
      )LOAD w
DIR/w.vws saved TIME
      )SI
      v
1
