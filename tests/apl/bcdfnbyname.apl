#! -q
      ⍝ a dfn whose locals something reads by name binds them by name, each at its first assignment as the tokens bind it: what it calls reads and sets them, before its first assignment a name is still the caller's; c… compiled, u… twins from their tokens
      a←'G' ⋄ b←'H' ⋄ ⎕FX 'r←tr' 'r←a' ⋄ ⎕FX 'r←tab' 'r←a b' ⋄ ⎕FX 'r←seta x' 'a←x' 'r←x' ⋄ ⎕FX 'r←tra x' 'r←a,x' ⋄ g←{a×10}
tr
tab
seta
tra
      c1←{a←⍵+1 ⋄ g ⍵} ⋄ u1←{a←⍵+1 ⋄ g ⍵}
      c2←{a←⍵ ⋄ z←seta 99 ⋄ a+1} ⋄ u2←{a←⍵ ⋄ z←seta 99 ⋄ a+1}
      c3←{r←tr ⋄ a←⍵ ⋄ r,tr} ⋄ u3←{r←tr ⋄ a←⍵ ⋄ r,tr}
      c4←{(a b)←⍵ ⋄ tab} ⋄ u4←{(a b)←⍵ ⋄ tab}
      c5←{a←⍵ ⋄ a+←1 ⋄ a[1]←0 ⋄ (⊃⌽a)←7 ⋄ tr} ⋄ u5←{a←⍵ ⋄ a+←1 ⋄ a[1]←0 ⋄ (⊃⌽a)←7 ⋄ tr}
      c6←{⍵=0:tr ⋄ a←⍵ ⋄ ∇ ⍵-1} ⋄ u6←{⍵=0:tr ⋄ a←⍵ ⋄ ∇ ⍵-1}
      c7←{⍵=0:tr ⋄ a←⍵ ⋄ (∇ ⍵-1),tr} ⋄ u7←{⍵=0:tr ⋄ a←⍵ ⋄ (∇ ⍵-1),tr}
      c8←{a←⍵ ⋄ a>2:tr ⋄ -tr} ⋄ u8←{a←⍵ ⋄ a>2:tr ⋄ -tr}
      c9←{⍺←10 ⋄ a←⍺+⍵ ⋄ tr} ⋄ u9←{⍺←10 ⋄ a←⍺+⍵ ⋄ tr}
      c10←{x←⍵ ⋄ {a←⍵ ⋄ tr}x+1} ⋄ u10←{x←⍵ ⋄ {a←⍵ ⋄ tr}x+1}
      c11←{a←⍵ ⋄ r←{a←⍵×2 ⋄ tr}⍵ ⋄ r,tr} ⋄ u11←{a←⍵ ⋄ r←{a←⍵×2 ⋄ tr}⍵ ⋄ r,tr}
      c12←{a←⍵ ⋄ b←tr ⋄ b,tab} ⋄ u12←{a←⍵ ⋄ b←tr ⋄ b,tab}
      ⍴¨2(400⌶)¨'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9' 'c10' 'c11' 'c12'
 0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4 
      1(400⌶)'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9' 'c10' 'c11' 'c12'
1 1 1 1 1 1 1 1 1 1 1 1
      (c1 4)(u1 4)
50 50
      (c2 4)(u2 4)
100 100
      (c3 4)(u3 4)
 G 4  G 4 
      (c4 4 5)(u4 4 5)
 4 5  4 5 
      (c5 4 5)(u5 4 5)
 0 7  0 7 
      (c6 3)(u6 3)
GG
      (c7 3)(u7 3)
 1 1 2 3  1 1 2 3 
      (c8¨2 3)(u8¨2 3)
 ¯2 3  ¯2 3 
      (c9 1)(2 c9 1)(u9 1)(2 u9 1)
11 3 11 3
      (c10 1)(u10 1)
2 2
      (c11 1)(u11 1)
 2 1  2 1 
      (c12 1)(u12 1)
 1 1 1  1 1 1 
      (c4¨(1 2)(3 4))≡u4¨(1 2)(3 4)
1
      a b
GH
      ⍝ a dfn operator with locals applied to a function that reads them
      c13←{a←⍵ ⋄ ⍺⍺ ⍵} ⋄ u13←{a←⍵ ⋄ ⍺⍺ ⍵}
      2(400⌶)'c13'
      (tra c13 5)(tra u13 5)
 5 5  5 5 
      1(400⌶)'c13'
1
      c14←{a←⍺ ⋄ ⍺⍺ ⍵} ⋄ u14←{a←⍺ ⋄ ⍺⍺ ⍵} ⋄ 1 tra u14 5
1 5
      old←400⌶2 ⋄ (1 tra c14 5)(tra c13 3) ⋄ z←400⌶old
 1 5  3 3 
      1(400⌶)'c14' 'u14'
1 0
      ⍝ a nested dfn that reads a local of the dfn around it stays uncompiled
      ⎕FX 'r←callf x' 'r←f x' ⋄ c15←{a←⍵ ⋄ f←{a,⍵} ⋄ callf 1} ⋄ u15←{a←⍵ ⋄ f←{a,⍵} ⋄ callf 1}
callf
      2(400⌶)'c15'
16 0 0  Non-local name 
      (c15 5)(u15 5)
 5 1  5 1 
      ⍝ a local that names a nested dfn function is bound by name too, at its assignment as the tokens bind it: what the dfn calls finds it, and such dfns compile; n… compiled, m… twins from their tokens
      ⎕FX 'r←callh x' 'r←h x' ⋄ ⎕FX 'r←newh' 'h←{⍵×100}' 'r←0'
callh
newh
      n1←{a←⍵ ⋄ h←{⍵+1} ⋄ (h ⍵),tr} ⋄ m1←{a←⍵ ⋄ h←{⍵+1} ⋄ (h ⍵),tr}
      n2←{h←{⍵×2} ⋄ callh ⍵} ⋄ m2←{h←{⍵×2} ⋄ callh ⍵}
      n3←{h←{⍵×2} ⋄ x←callh ⍵ ⋄ h←{⍵×3} ⋄ x,(callh ⍵),h ⍵} ⋄ m3←{h←{⍵×2} ⋄ x←callh ⍵ ⋄ h←{⍵×3} ⋄ x,(callh ⍵),h ⍵}
      n4←{h←{⍵-1} ⋄ z←newh ⋄ (h ⍵),callh ⍵} ⋄ m4←{h←{⍵-1} ⋄ z←newh ⋄ (h ⍵),callh ⍵}
      n5←{⍵=0:callh 7 ⋄ h←{⍵,⍵} ⋄ ∇ ⍵-1} ⋄ m5←{⍵=0:callh 7 ⋄ h←{⍵,⍵} ⋄ ∇ ⍵-1}
      n6←{h←{⍵÷0} ⋄ callh ⍵} ⋄ m6←{h←{⍵÷0} ⋄ callh ⍵}
      ⍴¨2(400⌶)¨'n1' 'n2' 'n3' 'n4' 'n5' 'n6'
 0 4  0 4  0 4  0 4  0 4  0 4 
      1(400⌶)'n1' 'n2' 'n3' 'n4' 'n5' 'n6'
1 1 1 1 1 1
      (n1 4)(m1 4)
 5 4  5 4 
      (n2 4)(m2 4)
8 8
      (n3 4)(m3 4)
 8 12 12  8 12 12 
      (n4 4)(m4 4)
 400 400  400 400 
      h←{'global ',⍕⍵}
      (n5 2)(m5 2)
 global 7  global 7 
      (n5 0)(m5 0)
 global 7  global 7 
      h 1
global 1
      n6 4
DOMAIN ERROR: Divide by zero
|      n6←{h←{⍵÷0} ⋄ callh ⍵} ⋄ m6←{h←{⍵÷0} ⋄ callh ⍵}
|              ∧
      )RESET
      m6 4
DOMAIN ERROR: Divide by zero
|      n6←{h←{⍵÷0} ⋄ callh ⍵} ⋄ m6←{h←{⍵÷0} ⋄ callh ⍵}
|                                       ∧
      )RESET
      h 1
global 1
      ⍝ one that names a nested dfn operator is not bound: such a dfn stays uncompiled
      n7←{op←{⍺⍺ ⍵} ⋄ a←⍵ ⋄ -op tr} ⋄ m7←{op←{⍺⍺ ⍵} ⋄ a←⍵ ⋄ -op tr}
      2(400⌶)'n7'
16 0 0  Locals read by name 
      (n7 4)(m7 4)
¯4 ¯4
      ⍝ an error in the compiled dfn itself: it stops as from its tokens, the names it bound in place
      ⎕FX 'r←bad x' 'r←x+6÷a-6'
bad
      c16←{a←⍵ ⋄ r←tr ⋄ r÷0} ⋄ u16←{a←⍵ ⋄ r←tr ⋄ r÷0} ⋄ ⎕FX 'r←tc16 x' 'r←c16 x' ⋄ ⎕FX 'r←tu16 x' 'r←u16 x'
tc16
tu16
      ⍴2(400⌶)'c16'
0 4
      tc16 5
DOMAIN ERROR: Divide by zero
|      c16←{a←⍵ ⋄ r←tr ⋄ r÷0} ⋄ u16←{a←⍵ ⋄ r←tr ⋄ r÷0} ⋄ ⎕FX'r←tc16 x' 'r←c16 x' ⋄ ⎕FX'r←tu16 x' 'r←u16 x'
|                         ∧
      )SINL
tc16[1]*        x       r
      a
G
      )RESET
      tu16 5
DOMAIN ERROR: Divide by zero
|      c16←{a←⍵ ⋄ r←tr ⋄ r÷0} ⋄ u16←{a←⍵ ⋄ r←tr ⋄ r÷0} ⋄ ⎕FX'r←tc16 x' 'r←c16 x' ⋄ ⎕FX'r←tu16 x' 'r←u16 x'
|                                                  ∧
      )SINL
tu16[1]*        x       r
      a
G
      )RESET
      a
G
      ⍝ an error in what it calls: the dfn's locals show and change by name, and it goes on with them
      c17←{a←⍵ ⋄ (bad 0),a} ⋄ u17←{a←⍵ ⋄ (bad 0),a}
      ⍴2(400⌶)'c17'
0 4
      c17 6
DOMAIN ERROR: Divide by zero
bad[1] r←x+6÷a-6
|            ∧
      )SINL
bad[1]* x       r
{}[0]
      a
6
      a←12
      →⎕LC
1 6
      u17 6
DOMAIN ERROR: Divide by zero
bad[1] r←x+6÷a-6
|            ∧
      )SINL
bad[1]* x       r
{}[0]
      a
6
      a←12
      →⎕LC
1 6
      )SI
      a
G
      ⍝ run in another namespace than its names', it runs from its tokens
      'ns'⎕NS'' ⋄ ns.c←c3 ⋄ ns.u←u3 ⋄ ns.a←'N' ⋄ ns.⎕FX 'r←tr' 'r←a,''n'''
tr
      (ns.c 5)(ns.u 5)(c3 5)
 Nn 5 n  Nn 5 n  G 5 
      ⍝ a name is read where the tokens read it, before what stands left of it runs and may assign it: as an argument and as a strand item, a local bound by name, one in a slot and a global
      ⎕FX 'r←set x' 'a←x' 'r←x' ⋄ ⎕FX 'r←setg x' 'gv←x' 'r←x' ⋄ gv←0
set
setg
      c18←{a←⍵ ⋄ (set 1),a} ⋄ u18←{a←⍵ ⋄ (set 1),a} ⋄ c19←{a←⍵ ⋄ (set 1) a} ⋄ u19←{a←⍵ ⋄ (set 1) a}
      c20←{a←⍵ ⋄ (a←1) a 2} ⋄ u20←{a←⍵ ⋄ (a←1) a 2} ⋄ c21←{(setg 1) gv ⍵} ⋄ u21←{(setg 1) gv ⍵} ⋄ c22←{a←⍵ ⋄ (set 1) 2 a (set 3) a} ⋄ u22←{a←⍵ ⋄ (set 1) 2 a (set 3) a}
      ⎕FX 'r←t19 x;a' 'a←x' 'r←(set 1) a' ⋄ ⎕FX 'r←v19 x;a' 'a←x' 'r←(set 1) a' ⋄ ⎕FX 'r←t20 x;a' 'a←x' 'r←(a←1) a' ⋄ ⎕FX 'r←v20 x;a' 'a←x' 'r←(a←1) a'
t19
v19
t20
v20
      ⍴¨2(400⌶)¨'c18' 'c19' 'c20' 'c21' 'c22' 't19' 't20'
 0 4  0 4  0 4  0 4  0 4  0 4  0 4 
      ∧/{((⍎'c',⍵)5 6)≡(⍎'u',⍵)5 6}¨'18' '19' '20' '22'
1
      (c19 5 6)(t19 5 6)(v19 5 6)
 1  5 6   1  5 6   1  5 6  
      (c20 5 6)(t20 5 6)(v20 5 6)
 1  5 6  2  1  5 6   1  5 6  
      (c22 5 6)(u22 5 6)
 1 2 3 3  5 6   1 2 3 3  5 6  
      (c21 5)(gv←0)(u21 5)
 1 0 5  0  1 0 5 
      1(400⌶)'c18' 'c19' 'c20' 'c21' 'c22' 't19' 't20'
1 1 1 1 1 1 1
      ⍝ a traditional operator whose locals a function it calls reads binds its header by name, operands too, and then runs compiled whatever its operands read
      ⎕FX 'r←tra2 x' 'r←a,x' ⋄ ⎕FX 'r←(f cop) x;a' 'a←x+1' 'r←(f x),tra2 0' ⋄ ⎕FX 'r←(f uop) x;a' 'a←x+1' 'r←(f x),tra2 0'
tra2
cop
uop
      ⎕FX 'r←(f cop2 g) x;a' 'a←x' 'r←(f g x),tra2 0' ⋄ ⎕FX 'r←(f uop2 g) x;a' 'a←x' 'r←(f g x),tra2 0'
cop2
uop2
      ⍴¨2(400⌶)¨'cop' 'cop2'
 0 4  0 4 
      (-cop 5)(-uop 5)
 ¯5 6 0  ¯5 6 0 
      (tra2 cop 5)(tra2 uop 5)
 6 5 6 0  6 5 6 0 
      (- cop2 tra2 5)(- uop2 tra2 5)
 ¯5 ¯5 5 0  ¯5 ¯5 5 0 
      1(400⌶)'cop' 'cop2' 'uop'
1 1 0
      ⍝ one whose locals only its operand may read keeps them in slots, its code run only for operands that read no names
      ⎕FX 'r←(f cop3) x;a' 'a←x' 'r←f a' ⋄ ⎕FX 'r←(f uop3) x;a' 'a←x' 'r←f a'
cop3
uop3
      ⍴2(400⌶)'cop3'
0 4
      (tra2 cop3 5)(tra2 uop3 5)
 5 5  5 5 
      (- cop3 5)(- uop3 5)
¯5 ¯5
      ⍝ an error in it stops it with its names as bound
      ⎕FX 'r←(f cop4) x;a' 'a←x' 'r←f tra2 10÷a-5' ⋄ ⎕FX 'r←(f uop4) x;a' 'a←x' 'r←f tra2 10÷a-5'
cop4
uop4
      ⍴2(400⌶)'cop4'
0 4
      - cop4 5
DOMAIN ERROR: Divide by zero
cop4[2] r←f tra2 10÷a-5
|                   ∧
      )SINL
cop4[2]*        a       x       f       r
      a
5
      a←10 ⋄ →⎕LC
¯10 ¯2
      )RESET
      - uop4 5
DOMAIN ERROR: Divide by zero
uop4[2] r←f tra2 10÷a-5
|                   ∧
      )SINL
uop4[2]*        a       x       f       r
      a
5
      a←10 ⋄ →⎕LC
¯10 ¯2
      )RESET
