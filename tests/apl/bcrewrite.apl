#! -q
      ⍝ modified assignment of a local compiles as x←x f y
      ⎕FX 'r←ma x;a' 'a←10' 'a+←x' 'a×←2' 'a,←x' 'r←a'
ma
      ⍴2(400⌶)'ma'
0 4
      ma 5
30 5
      md←{a←⍵ ⋄ a,←1 2 ⋄ a-←1 ⋄ a}
      ⍴2(400⌶)'md'
0 4
      md 0
¯1 0 1
      ⍝ it has no value, compiled or not
      mf←{a←1 ⋄ a+←⍵}
      ⍴2(400⌶)'mf'
0 4
      mf 3
      ⎕←mf 3
VALUE ERROR: No result was provided when the context expected one
|      ⎕←mf 3
|        ∧
      ⍝ its error stops the function on its line
      ⎕FX 'r←mb x;a' 'a←x' 'a÷←0' 'r←a'
mb
      ⍴2(400⌶)'mb'
0 4
      mb 5
DOMAIN ERROR: Divide by zero
mb[2] a÷←0
|       ∧
      )SI
mb[2]*
      a
5
      )RESET
      ⍝ a name that is not local, an indexed target and a value used further are not compiled
      glob←1
      ⎕FX 'r←mg x' 'glob+←x' 'r←glob'
mg
      2(400⌶)'mg'
16 1 0  Non-local assignment 
      me←{a+←⍵ ⋄ a}
      2(400⌶)'me'
16 0 0  Undefined name: a 
      ⎕FX 'r←mi x;a' 'a←⍳3' 'a[2]+←x' 'r←a'
mi
      2(400⌶)'mi'
      (1(400⌶)'mi')(mi 5)
1  1 7 3 
      ⎕FX 'r←mc x;a' 'a←0' 'r←a+←x'
mc
      2(400⌶)'mc'
16 2 0  Unsupported modified assignment 
      mc 3
3
      glob
1
      ⍝ ⊢ ⊣ ⊃⊂ ↑⊂ and ⊃ of a constant scalar need no call: only the + are left
      rw←{(⊢⍵)+(⊣⍵)+(1⊢⍵)+(⍵⊣2)+(⊃⊂⍵)+(↑⊂⍵)+⊃5}
      ⍴2(400⌶)'rw'
0 4
      rw 1
11
      +/'eval'⍷4(400⌶)'rw'
6
      +/'eval 0x02'⍷4(400⌶)'rw'
6
      ⍝ an argument whose reading may do something is kept
      ⎕FX 'r←rk x;a' 'a←0' 'r←(a←x)⊢a' 'r←r,a'
rk
      ⍴2(400⌶)'rk'
0 4
      rk 7
0 7
      ⍝ commute and composition with primitive and constant operands apply the function directly
      cm←{(2-⍨⍵),(-⍨⍵),(⍵-⍨3),(2∘×⍵),(×∘3⊢⍵),(-∘|⍵),2-∘|⍵}
      t←cm¨5 ¯5
      ⍴2(400⌶)'cm'
0 4
      cm¨5 ¯5
 3 0 ¯2 10 15 ¯5 ¯3  ¯7 0 8 ¯10 ¯15 ¯5 ¯3 
      t≡cm¨5 ¯5
1
      (+/'eval '⍷d),+/'eval 0x'⍷d←4(400⌶)'cm'
15 15
      ⍝ the arguments of a commute whose left one is computed keep their order of reading
      ck←{a←⍵ ⋄ (a←a+1)-⍨a}
      ⍴2(400⌶)'ck'
0 4
      ck 1
¯1
      ⍝ a constant assigned to a local is read in its place until the local changes
      cp←{a←3 ⋄ b←a ⋄ a←⍵ ⋄ a+b}
      ⍴2(400⌶)'cp'
0 4
      cp 1
4
      +/'cpy Rarg, lst'⍷4(400⌶)'cp'
1
      ⍝ not past a guard that returns, nor past a default left argument
      gp←{a←1 ⋄ ⍵:a←2 ⋄ a}
      ⍴2(400⌶)'gp'
0 4
      (gp 0),gp 1
1 2
      dp←{a←1 ⋄ ⍺←a←5 ⋄ a+⍺}
      (dp 0),0 dp 0
10 1
      ⍴2(400⌶)'dp'
0 4
      (dp 0),0 dp 0
10 1
      ⍝ nor into a line that a branch or a control structure may come to
      ⎕FX 'r←lp x;a' 'a←1' ':If x' 'a←2' ':EndIf' 'r←a'
lp
      ⍴2(400⌶)'lp'
0 4
      (lp 0),lp 1
1 2
      ⎕FX 'r←lb x;a' 'a←1' '→(x=0)/L' 'a←2' 'L:r←a'
lb
      ⍴2(400⌶)'lb'
0 4
      (lb 0),lb 1
1 2
      ⍝ a value nothing takes is not made when making it does nothing else
      ⎕FX 'r←dw x' '1 2 3' '⊂x' '⎕IO' '(x+1) 2' 'r←x'
dw
      ⍴2(400⌶)'dw'
0 4
      dw 4
4
      4(400⌶)'dw'
Dump of bytecode for dw:                            
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000201 // 2 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E46 mov slot[0], Rarg                  
  0005: 00000F25 cpy Larg, slot[0]                  
  0006: 00009145 cpy Rarg, lst[4]                   
  0007: 00000204 eval 0x02 // +                     
  0008: 00004111 tokoff 0041                        
  0009: 00000F65 cpy Rslt, slot[0]                  
  000A: 00002F66 cpy slot[1], Rslt                  
  000B: 00000003 ret                                
      ⍝ primitives of constants that ⎕IO and ⎕CT do not change are computed while compiling
      fo←{⍵,(⌽1 2 3),(≢4 5),(,2 2⍴⍳4),(1⌽⍳3),,⍪⍉1 2}
      t←fo 0
      ⍴2(400⌶)'fo'
0 4
      t≡fo 0
1
      fo 0
0 3 2 1 2 1 2 3 4 2 3 1 1 2
      +/'eval'⍷4(400⌶)'fo'
10
      ⍝ a failing one stays, and fails when it runs
      fr←{⍵:(2 2⍴1),2 3 4⍴1 ⋄ 0}
      ⍴2(400⌶)'fr'
0 4
      fr 0
0
      fr 1
LENGTH ERROR
|      fr←{⍵:(2 2⍴1),2 3 4⍴1 ⋄ 0}
|                   ∧
      ⍝ nor is a large shape made while compiling
      fs←{⍵+≢1000 1000⍴0}
      ⍴2(400⌶)'fs'
0 4
      fs 1
1001
      +/'eval'⍷4(400⌶)'fs'
3
      ⍝ a folded value and an enclosed one in a strand
      fe←{(⊂1 2)(⌽3 4)⍵}
      ⍴2(400⌶)'fe'
0 4
      fe 5
  1 2   4 3  5
      ⎕FX 'r←ft x;a' 'a←⌽1 2' 'r←a,x,⍴3 4⍴0'
ft
      ⍴2(400⌶)'ft'
0 4
      ft 9
2 1 9 3 4
