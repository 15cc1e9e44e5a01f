#! -q
      ⍝ a dfn that spells an idiom, named by a local and called through it, is the nested dfn it is: such functions compile and give what their tokens give
      c1←{g←{⍵} ⋄ g 1} ⋄ c2←{g←{⍺} ⋄ 1 g 2} ⋄ c3←{s←{⍵[⍋⍵]} ⋄ s ⍵} ⋄ c4←{p←{⍺ ⍵} ⋄ ⍺ p ⍵} ⋄ c5←{z←{0} ⋄ z¨⍵}
      u1←{g←{⍵} ⋄ g 1} ⋄ u2←{g←{⍺} ⋄ 1 g 2} ⋄ u3←{s←{⍵[⍋⍵]} ⋄ s ⍵} ⋄ u4←{p←{⍺ ⍵} ⋄ ⍺ p ⍵} ⋄ u5←{z←{0} ⋄ z¨⍵}
      2(400⌶)¨'c1' 'c2' 'c3' 'c4' 'c5'
      1(400⌶)'c1' 'c2' 'c3' 'c4' 'c5'
1 1 1 1 1
      (c1 0)(u1 0)(c2 0)(u2 0)
1 1 1 1
      (c3 3 1 2)(u3 3 1 2)
 1 2 3  1 2 3 
      (1 c4 2)(1 u4 2)
 1 2  1 2 
      (c5 'abc')(u5 'abc')
 0 0 0  0 0 0 
      ⍝ in a traditional function with the name a local of its header
      ⎕FX 'r←t1 y;g' 'g←{⍺}⋄r←y g 2' ⋄ ⎕FX 'r←t2 y;g' 'g←{⍵}' 'r←g y'
t1
t2
      2(400⌶)¨'t1' 't2'
      1(400⌶)'t1' 't2'
1 1
      (t1 5)(t2 6)
5 6
      ⍝ the phrase applied to an argument is still the idiom's own function; one that an operator takes, as its left or right operand, is the dfn it spells
      c6←{{⍺}/⍵} ⋄ c7←{1+{⍵[⍋⍵]}⍵} ⋄ 2(400⌶)¨'c6' 'c7'
      (c6 1 2 3)(c7 3 1 2)
1  2 3 4 
      c8←{+∘{⍵}⍵} ⋄ c9←{{⍵}⍣2⊢⍵} ⋄ c10←{{⍺}⌿⍵} ⋄ c11←{{⍺ ⍵}/⍵} ⋄ 2(400⌶)¨'c8' 'c9' 'c10' 'c11'
      1(400⌶)'c6' 'c7' 'c8' 'c9' 'c10' 'c11'
1 1 1 1 1 1
      (c8 4)(c9 5)(c10 2 2⍴⍳4)(c11 1 2 3)
4 5  1 2   1  2 3   
      ({+∘{⍵}⍵}4)({{⍵}⍣2⊢⍵}5)({{⍺}⌿⍵}2 2⍴⍳4)({{⍺ ⍵}/⍵}1 2 3)
4 5  1 2   1  2 3   
      ⍝ right operands: the phrase is the dfn it spells whatever stands right of it, compiled as uncompiled
      r1←{(+∘{⍵})⍵} ⋄ r2←{⍺-∘{⍵}⍵} ⋄ r3←{2 -∘{⍵[⍋⍵]}⍵} ⋄ r4←{⍺+.{⍺ ⍵}⍵} ⋄ r5←{{⍵×2}⍣{⍺>20}⍵}
      s1←{(+∘{⍵})⍵} ⋄ s2←{⍺-∘{⍵}⍵} ⋄ s3←{2 -∘{⍵[⍋⍵]}⍵} ⋄ s4←{⍺+.{⍺ ⍵}⍵} ⋄ s5←{{⍵×2}⍣{⍺>20}⍵}
      r6←{⍺ ×∘{⍺}⍵}
      s6←{⍺ ×∘{⍺}⍵}
      r7←{+.{⍵}⍵}
      s7←{+.{⍵}⍵}
      2(400⌶)¨'r1' 'r2' 'r3' 'r4' 'r5' 'r6' 'r7'
      1(400⌶)'r1' 'r2' 'r3' 'r4' 'r5' 'r6' 'r7' 's1'
1 1 1 1 1 1 1 0
      (r1 4)(s1 4)(10 r2 4)(10 s2 4)
4 4 6 6
      (r3 3 1 2)(s3 3 1 2)
 1 0 ¯1  1 0 ¯1 
      (1 2 r4 3 4)(1 2 s4 3 4)
  3 7    3 7  
      (r5 3)(s5 3)
24 24
      ⍝ applied to one argument, the operand is called with one: {⍺} has no left argument (VALUE ERROR) and an inner product needs one (SYNTAX ERROR)
      ({0::⎕EN ⋄ 2 r6 ⍵}5)({0::⎕EN ⋄ 2 s6 ⍵}5)({0::⎕EN ⋄ r7 ⍵}1 2 3)({0::⎕EN ⋄ s7 ⍵}1 2 3)
6 6 2 2
      ⍝ a defined operator's operand, on either side; a name that holds no operator leaves the phrase the idiom's function
      op←{⍺⍺ ⍵⍵ ⍵} ⋄ op1←{⍺⍺ ⍵} ⋄ v←10
      d1←{- op {⍵} ⍵} ⋄ d2←{{⍵} op1 ⍵} ⋄ d3←{{⍵[⍋⍵]} op1 ⍵} ⋄ d4←{v {⍵} ⍵} ⋄ d5←{op←3 ⋄ op {⍺} ⍵} ⋄ d6←{{⍵} op {⍺} ⍵}
      e1←{- op {⍵} ⍵} ⋄ e2←{{⍵} op1 ⍵} ⋄ e3←{{⍵[⍋⍵]} op1 ⍵} ⋄ e4←{v {⍵} ⍵} ⋄ e5←{op←3 ⋄ op {⍺} ⍵} ⋄ e6←{{⍵} op {⍺} ⍵}
      2(400⌶)¨'d1' 'd2' 'd3' 'd4' 'd5' 'd6'
      1(400⌶)'d1' 'd2' 'd3' 'd4' 'd5' 'd6' 'e1'
1 1 1 1 1 1 0
      (d1 3)(e1 3)(d2 4)(e2 4)(d4 5)(e4 5)(d5 5)(e5 5)
¯3 ¯3 4 4 5 5 3 3
      (d3 3 1 2)(e3 3 1 2)
 1 2 3  1 2 3 
      ({0::⎕EN ⋄ d6 ⍵}5)({0::⎕EN ⋄ e6 ⍵}5)
6 6
