#! -q
      ⍝ operators on derived functions and derived functions in parentheses: compiled against the same text uncompiled
      sq←{⍵×⍵} ⋄ dbl←{2×⍵} ⋄ twice←{⍺⍺ ⍺⍺ ⍵}
      c1←{2∘dbl¨⍵} ⋄ c2←{+/¨⍵} ⋄ c3←{(dbl⍣⍺)⍵} ⋄ c4←{sq⍣2¨⍵} ⋄ c5←{⍺(+/)⍵} ⋄ c6←{-∘sq¨¨⍵} ⋄ c7←{(sq twice)⍵}
      u1←{2∘dbl¨⍵} ⋄ u2←{+/¨⍵} ⋄ u3←{(dbl⍣⍺)⍵} ⋄ u4←{sq⍣2¨⍵} ⋄ u5←{⍺(+/)⍵} ⋄ u6←{-∘sq¨¨⍵} ⋄ u7←{(sq twice)⍵}
      c8←{⍺ ×.+¨⍵} ⋄ c9←{(⍺∘×)¨⍵} ⋄ c10←{(+⍨)⍵} ⋄ c11←{⍺ ∘.×⍨⍵} ⋄ c12←{(⌽∘dbl)⍵} ⋄ c13←{(dbl)⍵} ⋄ c14←{⍺ dbl⍤0¨⍵}
      u8←{⍺ ×.+¨⍵} ⋄ u9←{(⍺∘×)¨⍵} ⋄ u10←{(+⍨)⍵} ⋄ u11←{⍺ ∘.×⍨⍵} ⋄ u12←{(⌽∘dbl)⍵} ⋄ u13←{(dbl)⍵} ⋄ u14←{⍺ dbl⍤0¨⍵}
      cs←{'c',⍕⍵}¨⍳14
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(2 3)(1 2 3)(2 3⍴⍳6)(⍳0)(1.5 2)(,2)('ab')((1 2)(3 4))(⊂1 2)
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      {2 same ⍵}¨⍳14
1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {(2 3) same ⍵}¨⍳14
1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {'a' same ⍵}¨⍳14
1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ results, and errors placed as uncompiled
      (c1 1 2)(c2 (1 2)(3 4 5))(3 c3 1)(c4 2 3)(2 c5 1 2 3)
 2 4  3 12  8  16 81  3 5 
      (c6 (1 2)(3 4))(c7 2)(1 2 c8 (3 4)(5 6))(2 c9 1 2)(c10 4)
  ¯1 ¯4  ¯9 ¯16   16  20 56  2 4  8
      (2 3 c11 4 5)(c12 1 2 3)(c13 5)(1 2 c14 3 4)
  8 12  6 4 2  10  6 8 
 10 15                 
      c2 (1 'a')(2 3)
DOMAIN ERROR
|      c1←{2∘dbl¨⍵} ⋄ c2←{+/¨⍵} ⋄ c3←{(dbl⍣⍺)⍵} ⋄ c4←{sq⍣2¨⍵} ⋄ c5←{⍺(+/)⍵} ⋄ c6←{-∘sq¨¨⍵} ⋄ c7←{(sq twice)⍵}
|                         ∧
      u2 (1 'a')(2 3)
DOMAIN ERROR
|      u1←{2∘dbl¨⍵} ⋄ u2←{+/¨⍵} ⋄ u3←{(dbl⍣⍺)⍵} ⋄ u4←{sq⍣2¨⍵} ⋄ u5←{⍺(+/)⍵} ⋄ u6←{-∘sq¨¨⍵} ⋄ u7←{(sq twice)⍵}
|                         ∧
      )RESET
      (1 2) c8 (1 2 3)(4 5)
24 42
      (1 2) u8 (1 2 3)(4 5)
24 42
      )RESET
      (1 2) c14 1 2 3
LENGTH ERROR
|      c8←{⍺×.+¨⍵} ⋄ c9←{(⍺∘×)¨⍵} ⋄ c10←{(+⍨)⍵} ⋄ c11←{⍺∘.×⍨⍵} ⋄ c12←{(⌽∘dbl)⍵} ⋄ c13←{(dbl)⍵} ⋄ c14←{⍺ dbl⍤0¨⍵}
|                                                                                                           ∧
      (1 2) u14 1 2 3
LENGTH ERROR
|      u8←{⍺×.+¨⍵} ⋄ u9←{(⍺∘×)¨⍵} ⋄ u10←{(+⍨)⍵} ⋄ u11←{⍺∘.×⍨⍵} ⋄ u12←{(⌽∘dbl)⍵} ⋄ u13←{(dbl)⍵} ⋄ u14←{⍺ dbl⍤0¨⍵}
|                                                                                                           ∧
      )RESET
      'a' c3 1
DOMAIN ERROR
|      c1←{2∘dbl¨⍵} ⋄ c2←{+/¨⍵} ⋄ c3←{(dbl⍣⍺)⍵} ⋄ c4←{sq⍣2¨⍵} ⋄ c5←{⍺(+/)⍵} ⋄ c6←{-∘sq¨¨⍵} ⋄ c7←{(sq twice)⍵}
|                                     ∧
      'a' u3 1
DOMAIN ERROR
|      u1←{2∘dbl¨⍵} ⋄ u2←{+/¨⍵} ⋄ u3←{(dbl⍣⍺)⍵} ⋄ u4←{sq⍣2¨⍵} ⋄ u5←{⍺(+/)⍵} ⋄ u6←{-∘sq¨¨⍵} ⋄ u7←{(sq twice)⍵}
|                                     ∧
      )RESET
      ⍝ the derived operand is made each call: a non-local operand that changed class is refused
      ⎕EX'dbl' ⋄ dbl←2 ⋄ c1 1
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: dbl
|      c1←{2∘dbl¨⍵} ⋄ c2←{+/¨⍵} ⋄ c3←{(dbl⍣⍺)⍵} ⋄ c4←{sq⍣2¨⍵} ⋄ c5←{⍺(+/)⍵} ⋄ c6←{-∘sq¨¨⍵} ⋄ c7←{(sq twice)⍵}
|            ∧
      )RESET
      ⍝ the inner derived function is made first and waits in a slot
      ∨/'mov PFUNCTION->LPFUN, slot[2]'⍷4(400⌶)'c4'
1
      ⍝ in a traditional function too
      ⎕FX 'r←x t y' 'r←(x∘×⍣2¨y)((x∘+)y)((⌽¨)¨y)'
t
      r←2 t (1 2)(3 4) ⋄ (2(400⌶)'t')(1(400⌶)'t')(r≡2 t (1 2)(3 4))
    0 1
      r
  4 8  12 16    3 4  5 6    1 2  3 4  
      ⍝ a function in parentheses that is a train is still not compiled
      t1←{(+/÷≢)⍵} ⋄ 2(400⌶)'t1'
2 0 0  Function requires a right argument 
