#! -q
      ⍝ a nested dfn operator with locals calls ⍺⍺: compiled with its locals in slots when the operands it is applied to read no names (a primitive, a derived function of primitives, a nested operator whose code reads none), with them bound by name when one may (a named function, a nested dfn not yet compiled); u… twins run from the tokens
      ga←{a×10}
      c2←{a←⍵ ⋄ +{a←⍵ ⋄ ⍺⍺/a}a} ⋄ u2←{a←⍵ ⋄ +{a←⍵ ⋄ ⍺⍺/a}a}
      c3←{a←⍵ ⋄ (+/){a←⍵ ⋄ ⍺⍺ a}a} ⋄ u3←{a←⍵ ⋄ (+/){a←⍵ ⋄ ⍺⍺ a}a}
      c4←{a←⍵ ⋄ ga{a←⍵ ⋄ ⍺⍺ a}a} ⋄ u4←{a←⍵ ⋄ ga{a←⍵ ⋄ ⍺⍺ a}a}
      c5←{a←⍵ ⋄ {ga ⍵}{b←⍵ ⋄ ⍺⍺ b}a} ⋄ u5←{a←⍵ ⋄ {ga ⍵}{b←⍵ ⋄ ⍺⍺ b}a}
      c6←{op←{b←⍵ ⋄ ⍺ ⍺⍺ b} ⋄ ⍺ +op op ⍵} ⋄ u6←{op←{b←⍵ ⋄ ⍺ ⍺⍺ b} ⋄ ⍺ +op op ⍵}
      c7←{op←{b←⍵ ⋄ ⍺⍺ b} ⋄ a←⍵ ⋄ (ga op)op a} ⋄ u7←{op←{b←⍵ ⋄ ⍺⍺ b} ⋄ a←⍵ ⋄ (ga op)op a}
      ⍴¨2(400⌶)¨'c2' 'c3' 'c4' 'c5' 'c6' 'c7'
 0 4  0 4  0 4  0 4  0 4  1 4 
      1(400⌶)'c4' 'c5'
1 1
      (c2 ⍳4)≡u2 ⍳4
1
      (c3 ⍳4)≡u3 ⍳4
1
      (c4 2)(u4 2)
20 20
      (c5 2)(u5 2)
20 20
      (1 c6 2)(1 u6 2)
3 3
      (c7 3)(u7 3)
30 30
      ⍝ a dfn with locals whose nested dfn calls a function: what is called sees the locals, bound by name (in slots, it gave VALUE ERROR)
      c1←{a←⍵ ⋄ {ga ⍵}a} ⋄ u1←{a←⍵ ⋄ {ga ⍵}a}
      2(400⌶)'c1'
      1(400⌶)'c1'
1
      (c1 3)(u1 3)
30 30
      ⍝ the nested dfn of a traditional function reads its header's names by name, and so do the functions it calls
      ⎕FX 'r←t1 x;a' 'a←x' 'r←{a+ga ⍵}1' ⋄ ⎕FX 'r←v1 x;a' 'a←x' 'r←{a+ga ⍵}1'
t1
v1
      2(400⌶)'t1'
      1(400⌶)'t1'
1
      (t1 4)(v1 4)
44 44
