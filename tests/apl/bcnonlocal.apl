#! -q
      ⍝ indexed and selective assignment to non-local names in compiled code
      c1←{a[2]←⍵ ⋄ a} ⋄ c2←{(2↑a)←⍵ ⋄ a} ⋄ c3←{a[1]+←⍵ ⋄ a} ⋄ c4←{m[;2]←⍵ ⋄ m} ⋄ c5←{x←a[2]←⍵ ⋄ x a} ⋄ c6←{(⊃⌽a)←⍵ ⋄ a}
      u1←{a[2]←⍵ ⋄ a} ⋄ u2←{(2↑a)←⍵ ⋄ a} ⋄ u3←{a[1]+←⍵ ⋄ a} ⋄ u4←{m[;2]←⍵ ⋄ m} ⋄ u5←{x←a[2]←⍵ ⋄ x a} ⋄ u6←{(⊃⌽a)←⍵ ⋄ a}
      c7←{(1 0 1/a)×←⍵ ⋄ a} ⋄ c8←{m[1;]{⍺+⍵}←⍵ ⋄ m} ⋄ c9←{a[]←⍵ ⋄ a} ⋄ c10←{b←a ⋄ a[1]←⍵ ⋄ a b} ⋄ c11←{(,m)←⍵ ⋄ m} ⋄ c12←{m[2;3]←⍵ ⋄ m}
      u7←{(1 0 1/a)×←⍵ ⋄ a} ⋄ u8←{m[1;]{⍺+⍵}←⍵ ⋄ m} ⋄ u9←{a[]←⍵ ⋄ a} ⋄ u10←{b←a ⋄ a[1]←⍵ ⋄ a b} ⋄ u11←{(,m)←⍵ ⋄ m} ⋄ u12←{m[2;3]←⍵ ⋄ m}
      c13←{a[⍵]←⍵ ⋄ a} ⋄ c14←{((a>1)/a)←⍵ ⋄ a} ⋄ c15←{a[2]←⍵ ⋄ (1↓a)←⍵ ⋄ a} ⋄ c16←{m[2;1]-←⍵ ⋄ m}
      u13←{a[⍵]←⍵ ⋄ a} ⋄ u14←{((a>1)/a)←⍵ ⋄ a} ⋄ u15←{a[2]←⍵ ⋄ (1↓a)←⍵ ⋄ a} ⋄ u16←{m[2;1]-←⍵ ⋄ m}
      a←1 2 3 ⋄ m←2 3⍴⍳6
      cs←{'c',⍕⍵}¨⍳16
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ∨/'wrap Rslt, rawsym'⍷4(400⌶)'c2'
1
      ⍝ the names' values and the results, ⎕DR, or the same error, over a table of arguments
      ⎕FX 'reset' 'a←1 2 3 ⋄ m←2 3⍴⍳6'
reset
      run←{0::('E',⎕EN)a m ⋄ reset ⋄ r←⍺⍺ ⍵ ⋄ r(⎕DR r)a m}
      args←2 2.5 'x' (1 2) (⊂1 2) 1 (1 2 3) (2 3⍴⍳6) (⍳0) (1 0 1) ((1 2)(3 4)5) 4 (2 1)
      same←{n←⍕⍵ ⋄ ∧/{((⍎'c',n)run ⍵)≡(⍎'u',n)run ⍵}¨args}
      same¨⍳16
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ results
      reset ⋄ (c1 9)(c2 7)(c3 1)(c4 0)
 7 9 3  7 7 3  2 2 3  1 0 3 
|                      4 0 6 
      reset ⋄ (c5 'x')(c6 0)(c7 2)(c8 10)
 x 2 x 0   2 2 0  2 2 6  11 12 13 
|                          4  5  6 
      reset ⋄ (c10 0)a
  0 2 3  1 2 3   1 2 3 
      reset ⋄ (c14 0)(c16 1)(c13 1 3)
 1 0 0  1 2 3  1 2 3 
|        3 5 6        
      reset ⋄ (⎕DR c1 2.5)(⎕DR c12 0.5)(⎕DR c9 1)(⎕DR c6 'x')
645 645 11 326
      ⍝ a caller's local is the name changed
      ⎕FX 'r←outer x;a' 'a←⍳4' 'r←(c1 x)(c2 x)a'
outer
      reset ⋄ (outer 0)a
  0 0 3 4  0 0 3 4  1 2 3 4   1 2 3 
      ⍝ errors as uncompiled, the name unchanged
      reset ⋄ c2 1 2 3
LENGTH ERROR
|      c1←{a[2]←⍵ ⋄ a} ⋄ c2←{(2↑a)←⍵ ⋄ a} ⋄ c3←{a[1]+←⍵ ⋄ a} ⋄ c4←{m[;2]←⍵ ⋄ m} ⋄ c5←{x←a[2]←⍵ ⋄ x a} ⋄ c6←{(⊃⌽a)←⍵ ⋄ a}
|                                 ∧
      reset ⋄ u2 1 2 3
LENGTH ERROR
|      u1←{a[2]←⍵ ⋄ a} ⋄ u2←{(2↑a)←⍵ ⋄ a} ⋄ u3←{a[1]+←⍵ ⋄ a} ⋄ u4←{m[;2]←⍵ ⋄ m} ⋄ u5←{x←a[2]←⍵ ⋄ x a} ⋄ u6←{(⊃⌽a)←⍵ ⋄ a}
|                                 ∧
      )RESET
      a
1 2 3
      reset ⋄ c13 4
INDEX ERROR
|      c13←{a[⍵]←⍵ ⋄ a} ⋄ c14←{((a>1)/a)←⍵ ⋄ a} ⋄ c15←{a[2]←⍵ ⋄ (1↓a)←⍵ ⋄ a} ⋄ c16←{m[2;1]-←⍵ ⋄ m}
|            ∧
      reset ⋄ u13 4
INDEX ERROR
|      u13←{a[⍵]←⍵ ⋄ a} ⋄ u14←{((a>1)/a)←⍵ ⋄ a} ⋄ u15←{a[2]←⍵ ⋄ (1↓a)←⍵ ⋄ a} ⋄ u16←{m[2;1]-←⍵ ⋄ m}
|            ∧
      )RESET
      reset ⋄ c16 'x'
DOMAIN ERROR
|      c13←{a[⍵]←⍵ ⋄ a} ⋄ c14←{((a>1)/a)←⍵ ⋄ a} ⋄ c15←{a[2]←⍵ ⋄ (1↓a)←⍵ ⋄ a} ⋄ c16←{m[2;1]-←⍵ ⋄ m}
|                                                                                         ∧
      reset ⋄ u16 'x'
DOMAIN ERROR
|      u13←{a[⍵]←⍵ ⋄ a} ⋄ u14←{((a>1)/a)←⍵ ⋄ a} ⋄ u15←{a[2]←⍵ ⋄ (1↓a)←⍵ ⋄ a} ⋄ u16←{m[2;1]-←⍵ ⋄ m}
|                                                                                         ∧
      )RESET
      m
1 2 3
4 5 6
      ⍝ a name that is no longer a variable, or has no value, cannot be assigned into: the error shows the dfn's line, as uncompiled
      ⎕EX'a' ⋄ c1 5
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: a
|      c1←{a[2]←⍵ ⋄ a} ⋄ c2←{(2↑a)←⍵ ⋄ a} ⋄ c3←{a[1]+←⍵ ⋄ a} ⋄ c4←{m[;2]←⍵ ⋄ m} ⋄ c5←{x←a[2]←⍵ ⋄ x a} ⋄ c6←{(⊃⌽a)←⍵ ⋄ a}
|           ∧
      )RESET
      a←{⍵} ⋄ c2 5
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: a
|      c1←{a[2]←⍵ ⋄ a} ⋄ c2←{(2↑a)←⍵ ⋄ a} ⋄ c3←{a[1]+←⍵ ⋄ a} ⋄ c4←{m[;2]←⍵ ⋄ m} ⋄ c5←{x←a[2]←⍵ ⋄ x a} ⋄ c6←{(⊃⌽a)←⍵ ⋄ a}
|                               ∧
      )RESET
      ⎕EX'a' ⋄ reset
      ⍝ traditional functions
      ⎕FX 'r←t1 x' 'a[2]←x' 'r←a' ⋄ ⎕FX 'r←t2 x' '(2↑a)←x' 'r←a' ⋄ ⎕FX 'r←t3 x' 'm[;1]+←x' 'r←m'
t1
t2
t3
      ⎕FX 'r←s1 x' 'a[2]←x' 'r←a' ⋄ ⎕FX 'r←s2 x' '(2↑a)←x' 'r←a' ⋄ ⎕FX 'r←s3 x' 'm[;1]+←x' 'r←m'
s1
s2
s3
      2(400⌶)¨'t1' 't2' 't3'
      1(400⌶)'t1' 't2' 't3'
1 1 1
      ∧/{(t1 run ⍵)≡s1 run ⍵}¨args
1
      ∧/{(t2 run ⍵)≡s2 run ⍵}¨args
1
      ∧/{(t3 run ⍵)≡s3 run ⍵}¨args
1
      reset ⋄ t2 ⍳4
LENGTH ERROR
t2[1] (2↑a)←x
|           ∧
      ⍝ a plain assignment to a non-local is not compiled
      ⎕FX 'r←t4 x' 'a←x' 'r←a'
t4
      2(400⌶)'t4'
16 1 0  Non-local assignment 
      ⍝ member names stay uncompiled
      ns←⎕NS'' ⋄ ns.a←1 2 3
      p1←{ns.a[2]←⍵ ⋄ ns.a} ⋄ p2←{(2↑ns.a)←⍵ ⋄ ns.a} ⋄ p3←{ns.a←⍵ ⋄ ns.a} ⋄ p4←{ns.a+←⍵ ⋄ ns.a}
      2(400⌶)'p1'
16 0 0  Dotted namespace reference 
      2(400⌶)'p2'
16 0 0  Dotted namespace reference 
      2(400⌶)'p3'
16 0 0  Dotted namespace reference 
      2(400⌶)'p4'
16 0 0  Dotted namespace reference 
      p1 9
1 9 3
      p4 1
2 10 4
      p3 'x'
x
      ⎕FX 'r←p5 x' 'ns.a[1]←x' 'r←ns.a'
p5
      2(400⌶)'p5'
16 1 0  Dotted namespace reference 
      ns.a←⍳3 ⋄ p5 'y'
y 2 3
      ⍝ automatic compiling knows no non-local name
      old←400⌶4 ⋄ q←{a[1]←⍵ ⋄ a} ⋄ z←400⌶old
      1(400⌶)'q'
0
      ⍝ a compiled dfn that meets a non-local name of another class fails on its own line, with the caret at the name, as uncompiled code fails on its line: called from a traditional function, and in a nested dfn
      g←10
      c20←{a←⍵+1 ⋄ b←a×2 ⋄ a+b+g} ⋄ c22←{x←⍵ ⋄ {⍵+g}x}
      ⍴¨2(400⌶)¨'c20' 'c22'
 0 4  0 4 
      1(400⌶)'c20' 'c22'
1 1
      )RESET
      ⎕FX 'r←tr x' 'r←c20 x'
tr
      tr 1
16
      ⎕EX'g' ⋄ g←{⍵} ⋄ tr 1
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: g
|      c20←{a←⍵+1 ⋄ b←a×2 ⋄ a+b+g} ⋄ c22←{x←⍵ ⋄ {⍵+g}x}
|                              ∧
      )SI
tr[1]*
      ↑1↓⎕DM
|      c20←{a←⍵+1 ⋄ b←a×2 ⋄ a+b+g} ⋄ c22←{x←⍵ ⋄ {⍵+g}x}
|                              ∧                       
      )RESET
      c22 1
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: g
|      c20←{a←⍵+1 ⋄ b←a×2 ⋄ a+b+g} ⋄ c22←{x←⍵ ⋄ {⍵+g}x}
|                                                 ∧
      )RESET
