#! -q
      ⍝ a dfn's local that nothing reads is computed but not stored; compiled against the same text uncompiled
      c1←{a←⍵+1 ⋄ b←⍵×2 ⋄ b} ⋄ c2←{a←⍵÷0 ⋄ ⍵} ⋄ c3←{x←a←⍵+1 ⋄ x} ⋄ c4←{a←1 ⋄ a+←⍵ ⋄ 0} ⋄ c5←{a←⍵} ⋄ c6←{(a b)←⍵ ⋄ a}
      u1←{a←⍵+1 ⋄ b←⍵×2 ⋄ b} ⋄ u2←{a←⍵÷0 ⋄ ⍵} ⋄ u3←{x←a←⍵+1 ⋄ x} ⋄ u4←{a←1 ⋄ a+←⍵ ⋄ 0} ⋄ u5←{a←⍵} ⋄ u6←{(a b)←⍵ ⋄ a}
      ∪⍴¨2(400⌶)¨'c1' 'c2' 'c3' 'c4' 'c5' 'c6'
 0 4 
      ⍝ a's slot (the third) appears in neither c1's code nor c3's; b's and x's do
      {+/,'slot[2]'⍷4(400⌶)⍵}¨'c1' 'c3'
0 0
      {+/,'slot[3]'⍷4(400⌶)⍵}¨'c1' 'c3'
1 1
      run←{0::'E',⎕EN ⋄ r←⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←3 (1 2) (2 3⍴⍳6) 'ab' (⍳0) 0.5
      ({(⍎'c',⍕⍵)run¨args}¨⍳6)≡{(⍎'u',⍕⍵)run¨args}¨⍳6
1
      c2 1
DOMAIN ERROR: Divide by zero
|      c1←{a←⍵+1 ⋄ b←⍵×2 ⋄ b} ⋄ c2←{a←⍵÷0 ⋄ ⍵} ⋄ c3←{x←a←⍵+1 ⋄ x} ⋄ c4←{a←1 ⋄ a+←⍵ ⋄ 0} ⋄ c5←{a←⍵} ⋄ c6←{(a b)←⍵ ⋄ a}
|                                      ∧
      )RESET
      c5 3
      (c1 3)(c3 3)(c4 3)
6 4 0
      ⍝ a dfn whose locals something may read by name (a called tradfn, a dfn that calls a tradfn) binds them by name; with ⍎ or ⎕NC it keeps running from its tokens
      x←'global' ⋄ ⎕FX 'r←tf' 'r←x'
tf
      h←{tf} ⋄ d1←{x←⍵×3 ⋄ tf} ⋄ d2←{x←⍵×3 ⋄ ⍎'x'} ⋄ d3←{x←⍵×3 ⋄ ⎕NC'x'} ⋄ d4←{x←⍵×3 ⋄ h 0}
      2(400⌶)'d1'
      ⍴¨2(400⌶)¨'d2' 'd3' 'd4'
 1 4  1 4  0 4 
      1(400⌶)↑'d1' 'd2' 'd3' 'd4'
1 0 0 1
      (d1 5)(d2 5)(d3 5)(d4 5)
15 15  2  15
      ⍝ a dfn without locals, or reading only values, is still compiled
      d5←{tf,⍵} ⋄ d6←{y←⍵×3 ⋄ y,x}
      ⍴¨2(400⌶)¨'d5' 'd6'
 0 4  0 4 
      (d5 5)(d6 5)
 global 5  15 global 
