#! -q
      ⍝ a dfn's local named by name←{...}: calls of the name run the nested dfn's entry of the same code
      c1←{f←{⍵+1} ⋄ f ⍵} ⋄ c2←{f←{⍺×⍵} ⋄ ⍺ f ⍵} ⋄ c3←{f←{⍵+1} ⋄ f¨⍵} ⋄ c4←{f←{⍺,⍵} ⋄ f/⍵} ⋄ c5←{f←{⍵÷2} ⋄ g←{⍵-1} ⋄ g f ⍵}
      u1←{f←{⍵+1} ⋄ f ⍵} ⋄ u2←{f←{⍺×⍵} ⋄ ⍺ f ⍵} ⋄ u3←{f←{⍵+1} ⋄ f¨⍵} ⋄ u4←{f←{⍺,⍵} ⋄ f/⍵} ⋄ u5←{f←{⍵÷2} ⋄ g←{⍵-1} ⋄ g f ⍵}
      c6←{f←{⍵+1} ⋄ a←f ⍵ ⋄ f←{⍵×10} ⋄ a,f ⍵} ⋄ c7←{f←{-⍵} ⋄ ⍺≡2: f ⍵ ⋄ f←{⍵×2} ⋄ f ⍵} ⋄ c8←{f←{⍵×2} ⋄ (f⍣2)⍵}
      u6←{f←{⍵+1} ⋄ a←f ⍵ ⋄ f←{⍵×10} ⋄ a,f ⍵} ⋄ u7←{f←{-⍵} ⋄ ⍺≡2: f ⍵ ⋄ f←{⍵×2} ⋄ f ⍵} ⋄ u8←{f←{⍵×2} ⋄ (f⍣2)⍵}
      c9←{f←{⍵≤0:0 ⋄ ⍵+∇ ⍵-1} ⋄ f¨⍵} ⋄ c10←{f←{⍺←10 ⋄ ⍺-⍵} ⋄ (f ⍵),⍺ f ⍵} ⋄ c11←{f←{⍵ ⍵} ⋄ {f←{⍺⍴⍵} ⋄ 2 f ⍵}f ⍵}
      u9←{f←{⍵≤0:0 ⋄ ⍵+∇ ⍵-1} ⋄ f¨⍵} ⋄ u10←{f←{⍺←10 ⋄ ⍺-⍵} ⋄ (f ⍵),⍺ f ⍵} ⋄ u11←{f←{⍵ ⍵} ⋄ {f←{⍺⍴⍵} ⋄ 2 f ⍵}f ⍵}
      cs←{'c',⍕⍵}¨⍳11
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(2 3)(1 2 3)(2 3⍴⍳6)(⍳0)(1.5 2)(,2)('ab')((1 2)(3 4))(⊂1 2)(0.5)
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      {2 same ⍵}¨⍳11
1 1 1 1 1 1 1 1 1 1 1
      {(2 3) same ⍵}¨⍳11
1 1 1 1 1 1 1 1 1 1 1
      {'a' same ⍵}¨⍳11
1 1 1 1 1 1 1 1 1 1 1
      ⍝ results, and errors placed as uncompiled
      (c1 1 2)(3 c2 4)(c3 3 4)(c4 (1 2)(3 4))(c5 8)(c6 1)(2 c7 3)(1 c7 3)(c8 3)(c9 3 4)(2 c10 3)(c11 3)
 2 3  12  4 5   1 2 3 4   3  2 10  ¯3 6 12  6 10  7 ¯1  3 3 
      (u1 1 2)(3 u2 4)(u3 3 4)(u4 (1 2)(3 4))(u5 8)(u6 1)(2 u7 3)(1 u7 3)(u8 3)(u9 3 4)(2 u10 3)(u11 3)
 2 3  12  4 5   1 2 3 4   3  2 10  ¯3 6 12  6 10  7 ¯1  3 3 
      c1 'a'
DOMAIN ERROR
|      c1←{f←{⍵+1} ⋄ f ⍵} ⋄ c2←{f←{⍺×⍵} ⋄ ⍺ f ⍵} ⋄ c3←{f←{⍵+1} ⋄ f¨⍵} ⋄ c4←{f←{⍺,⍵} ⋄ f/⍵} ⋄ c5←{f←{⍵÷2} ⋄ g←{⍵-1} ⋄ g f ⍵}
|              ∧
      u1 'a'
DOMAIN ERROR
|      u1←{f←{⍵+1} ⋄ f ⍵} ⋄ u2←{f←{⍺×⍵} ⋄ ⍺ f ⍵} ⋄ u3←{f←{⍵+1} ⋄ f¨⍵} ⋄ u4←{f←{⍺,⍵} ⋄ f/⍵} ⋄ u5←{f←{⍵÷2} ⋄ g←{⍵-1} ⋄ g f ⍵}
|              ∧
      )RESET
      c3 'a'
DOMAIN ERROR
|      c1←{f←{⍵+1} ⋄ f ⍵} ⋄ c2←{f←{⍺×⍵} ⋄ ⍺ f ⍵} ⋄ c3←{f←{⍵+1} ⋄ f¨⍵} ⋄ c4←{f←{⍺,⍵} ⋄ f/⍵} ⋄ c5←{f←{⍵÷2} ⋄ g←{⍵-1} ⋄ g f ⍵}
|                                                          ∧
      u3 'a'
DOMAIN ERROR
|      u1←{f←{⍵+1} ⋄ f ⍵} ⋄ u2←{f←{⍺×⍵} ⋄ ⍺ f ⍵} ⋄ u3←{f←{⍵+1} ⋄ f¨⍵} ⋄ u4←{f←{⍺,⍵} ⋄ f/⍵} ⋄ u5←{f←{⍵÷2} ⋄ g←{⍵-1} ⋄ g f ⍵}
|                                                          ∧
      )RESET
      2 c10 'a'
DOMAIN ERROR
|      c9←{f←{⍵≤0:0 ⋄ ⍵+∇ ⍵-1} ⋄ f¨⍵} ⋄ c10←{f←{⍺←10 ⋄ ⍺-⍵} ⋄ (f ⍵),⍺ f ⍵} ⋄ c11←{f←{⍵ ⍵} ⋄ {f←{⍺⍴⍵} ⋄ 2 f ⍵}f ⍵}
|                                                       ∧
      2 u10 'a'
DOMAIN ERROR
|      u9←{f←{⍵≤0:0 ⋄ ⍵+∇ ⍵-1} ⋄ f¨⍵} ⋄ u10←{f←{⍺←10 ⋄ ⍺-⍵} ⋄ (f ⍵),⍺ f ⍵} ⋄ u11←{f←{⍵ ⍵} ⋄ {f←{⍺⍴⍵} ⋄ 2 f ⍵}f ⍵}
|                                                       ∧
      )RESET
      c8 'a'
DOMAIN ERROR
|      c6←{f←{⍵+1} ⋄ a←f ⍵ ⋄ f←{⍵×10} ⋄ a,f ⍵} ⋄ c7←{f←{-⍵} ⋄ ⍺≡2:f ⍵ ⋄ f←{⍵×2} ⋄ f ⍵} ⋄ c8←{f←{⍵×2} ⋄ (f⍣2)⍵}
|                                                                                                ∧
      u8 'a'
DOMAIN ERROR
|      u6←{f←{⍵+1} ⋄ a←f ⍵ ⋄ f←{⍵×10} ⋄ a,f ⍵} ⋄ u7←{f←{-⍵} ⋄ ⍺≡2:f ⍵ ⋄ f←{⍵×2} ⋄ f ⍵} ⋄ u8←{f←{⍵×2} ⋄ (f⍣2)⍵}
|                                                                                                ∧
      )RESET
      ⍝ the named dfn calling itself last runs in constant depth
      c12←{f←{⍺←0 ⋄ ⍵=0:⍺ ⋄ (⍺+⍵)∇ ⍵-1} ⋄ f ⍵} ⋄ 2(400⌶)'c12'
      c12 10000
50005000
      ⍝ not compiled: the name changed to a value, the nested dfn reading the name, the statement that returns the function, a traditional function's local
      x←{f←{-⍵} ⋄ f←3 ⋄ f+1} ⋄ 2(400⌶)'x'
16 0 0  Attempt to change nameclass on assignment 
      y←{f←{⍵≤0:0 ⋄ f ⍵-1} ⋄ f ⍵} ⋄ 2(400⌶)'y'
16 0 0  Non-local name 
      z←{f←{-⍵} ⋄ ⍺≡2: f←{0+⍵} ⋄ f ⍵} ⋄ 2(400⌶)'z'
2 0 0  Dfn cannot return a function or operator 
      ⎕FX 'r←t y' 'f←{⍵+1}' 'r←f y'
t
      2(400⌶)'t'
2 1 0  Function requires a right argument 
      (y 2)(1 z 3)(t 3)
0 ¯3 4
