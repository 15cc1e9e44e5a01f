#! -q
      ⍝ dfns nested in a compiled dfn or function: each an entry of the same code, made when reached
      c1←{{⍵+1}¨⍵} ⋄ c2←{⍺{⍺×⍵}⍵} ⋄ c3←{{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}¨⍵} ⋄ c4←{{⍺←10 ⋄ ⍺-⍵}⍵} ⋄ c5←{x←⍵ ⋄ {⍵ ⍵}x}
      u1←{{⍵+1}¨⍵} ⋄ u2←{⍺{⍺×⍵}⍵} ⋄ u3←{{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}¨⍵} ⋄ u4←{{⍺←10 ⋄ ⍺-⍵}⍵} ⋄ u5←{x←⍵ ⋄ {⍵ ⍵}x}
      c6←{{⍵{⍺,⍵}¨⍺}/⍵} ⋄ c7←{{⍵÷2}⍣2⊢⍵} ⋄ c8←{({⍵×⍵}⍣⍺)⍵} ⋄ c9←{⍺{⍺{⍺-⍵}⍵}¨⍵} ⋄ c10←{{⍵[⍋⍵]}⍵}
      u6←{{⍵{⍺,⍵}¨⍺}/⍵} ⋄ u7←{{⍵÷2}⍣2⊢⍵} ⋄ u8←{({⍵×⍵}⍣⍺)⍵} ⋄ u9←{⍺{⍺{⍺-⍵}⍵}¨⍵} ⋄ u10←{{⍵[⍋⍵]}⍵}
      cs←{'c',⍕⍵}¨⍳10
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1
      ∨/'optos'⍷4(400⌶)'c9'
1
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(2 3)(1 2 3)(2 3⍴⍳6)(⍳0)(1.5 2)(,2)('ab')((1 2)(3 4))(⊂1 2)(0.5)
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      {2 same ⍵}¨⍳10
1 1 1 1 1 1 1 1 1 1
      {(2 3) same ⍵}¨⍳10
1 1 1 1 1 1 1 1 1 1
      {'a' same ⍵}¨⍳10
1 1 1 1 1 1 1 1 1 1
      ⍝ results, and errors placed as uncompiled
      (c1 1 2)(3 c2 4)(c3 3 4)(c4 3)(c5 7)
 2 3  12  6 10  7  7 7 
      (c6 (1 2)(3 4))(c7 8)(2 c8 3)(5 c9 1 2)(c10 3 1 2)
   3 1  4 2    2 81  4 3  1 2 3 
      2 c2 'a'
DOMAIN ERROR
|      c1←{{⍵+1}¨⍵} ⋄ c2←{⍺{⍺×⍵}⍵} ⋄ c3←{{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}¨⍵} ⋄ c4←{{⍺←10 ⋄ ⍺-⍵}⍵} ⋄ c5←{x←⍵ ⋄ {⍵ ⍵}x}
|                            ∧
      2 u2 'a'
DOMAIN ERROR
|      u1←{{⍵+1}¨⍵} ⋄ u2←{⍺{⍺×⍵}⍵} ⋄ u3←{{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}¨⍵} ⋄ u4←{{⍺←10 ⋄ ⍺-⍵}⍵} ⋄ u5←{x←⍵ ⋄ {⍵ ⍵}x}
|                            ∧
      )RESET
      c3 'a'
DOMAIN ERROR
|      c1←{{⍵+1}¨⍵} ⋄ c2←{⍺{⍺×⍵}⍵} ⋄ c3←{{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}¨⍵} ⋄ c4←{{⍺←10 ⋄ ⍺-⍵}⍵} ⋄ c5←{x←⍵ ⋄ {⍵ ⍵}x}
|                                          ∧
      u3 'a'
DOMAIN ERROR
|      u1←{{⍵+1}¨⍵} ⋄ u2←{⍺{⍺×⍵}⍵} ⋄ u3←{{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}¨⍵} ⋄ u4←{{⍺←10 ⋄ ⍺-⍵}⍵} ⋄ u5←{x←⍵ ⋄ {⍵ ⍵}x}
|                                          ∧
      )RESET
      ⍝ a nested dfn calling itself last runs in constant depth
      c11←{{⍺←0 ⋄ ⍵=0:⍺ ⋄ (⍺+⍵)∇ ⍵-1}⍵} ⋄ 2(400⌶)'c11'
      c11 10000
50005000
      ⍝ in a traditional function, at depth 0
      ⎕FX 'r←x t y' 'r←x{⍺+⍵}¨y' 'r←r,{⍵×⍵}x'
t
      r←2 t 1 2 ⋄ (2(400⌶)'t')(1(400⌶)'t')(r≡2 t 1 2)
    0 1
      r
3 4 4
      ⍝ a nested dfn reading a local of a dfn around it is not compiled; a nested operator is
      h←{a←1 ⋄ {a+⍵}⍵} ⋄ 2(400⌶)'h'
16 0 0  Non-local name 
      m←{x←⍵ ⋄ {b←⍵ ⋄ {⍵×b}x}x} ⋄ 2(400⌶)'m'
16 0 0  Non-local name 
      o←{+{⍺⍺ ⍵}⍵} ⋄ 2(400⌶)'o'
      1(400⌶)'o'
1
      (h 2)(m 3)(o 4)
3 9 4
