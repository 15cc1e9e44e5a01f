#! -q
      ⍝ selective assignment to a local in compiled code
      c1←{a←⍵ ⋄ (2↑a)←⍺ ⋄ a} ⋄ c2←{a←⍵ ⋄ ((a>2)/a)←⍺ ⋄ a} ⋄ c3←{a←⍵ ⋄ (⊃a)←⍺ ⋄ a} ⋄ c4←{a←⍵ ⋄ x←(,a)←⍺ ⋄ x a}
      u1←{a←⍵ ⋄ (2↑a)←⍺ ⋄ a} ⋄ u2←{a←⍵ ⋄ ((a>2)/a)←⍺ ⋄ a} ⋄ u3←{a←⍵ ⋄ (⊃a)←⍺ ⋄ a} ⋄ u4←{a←⍵ ⋄ x←(,a)←⍺ ⋄ x a}
      c5←{a←⍵ ⋄ (1 1⍉a)←⍺ ⋄ a} ⋄ c6←{a←⍵ ⋄ b←a ⋄ (⊃⌽a)←⍺ ⋄ a b} ⋄ c7←{a←⍵ ⋄ (1↑¨a)←⍺ ⋄ a} ⋄ c8←{a←⍵ ⋄ (1↓⌽a)←⍺ ⋄ a}
      u5←{a←⍵ ⋄ (1 1⍉a)←⍺ ⋄ a} ⋄ u6←{a←⍵ ⋄ b←a ⋄ (⊃⌽a)←⍺ ⋄ a b} ⋄ u7←{a←⍵ ⋄ (1↑¨a)←⍺ ⋄ a} ⋄ u8←{a←⍵ ⋄ (1↓⌽a)←⍺ ⋄ a}
      c9←{a←⍵ ⋄ (2 2⍴a)←⍺ ⋄ a} ⋄ c10←{a←⍵ ⋄ (1↓a)+←⍺ ⋄ a} ⋄ c11←{a←⍵ ⋄ (1 2⊃a)←⍺ ⋄ a} ⋄ c12←{a←⍵ ⋄ (⌽a){⍺⌈⍵}←⍺ ⋄ a}
      u9←{a←⍵ ⋄ (2 2⍴a)←⍺ ⋄ a} ⋄ u10←{a←⍵ ⋄ (1↓a)+←⍺ ⋄ a} ⋄ u11←{a←⍵ ⋄ (1 2⊃a)←⍺ ⋄ a} ⋄ u12←{a←⍵ ⋄ (⌽a){⍺⌈⍵}←⍺ ⋄ a}
      cs←{'c',⍕⍵}¨⍳12
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(1 2 3)(2 3⍴⍳6)(1.5 2 3)('abc')((1 2)(3 4) 5)(,7)(⍳0)(3 3⍴'abcdefghi')(0.5)(1 0 1)((1 2)(3 4))
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      {2 same ⍵}¨⍳12
1 1 1 1 1 1 1 1 1 1 1 1
      {2.5 same ⍵}¨⍳12
1 1 1 1 1 1 1 1 1 1 1 1
      {'x' same ⍵}¨⍳12
1 1 1 1 1 1 1 1 1 1 1 1
      {(1 2) same ⍵}¨⍳12
1 1 1 1 1 1 1 1 1 1 1 1
      {(⊂1 2) same ⍵}¨⍳12
1 1 1 1 1 1 1 1 1 1 1 1
      {0 same ⍵}¨⍳12
1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ results
      (9 c1 1 2 3)(0 c2 1 2 3 4)('x' c3 (1 2)(3 4))(0 c4 2 2⍴⍳4)
 9 9 3  1 2 0 0  x 3 4   0  0 0  
|                            0 0  
      (0 c5 3 3⍴⍳9)(0 c6 1 2 3)(0 c7 (1 2)(3 4))(0 c8 1 2 3)
 0 2 3   1 2 0  1 2 3    0 2  0 4   0 0 3 
 4 0 6                                    
 7 8 0                                    
      (0 c9 ⍳4)(0 c10 1 2 3)(0 c11 (1 2)(3 4))(⎕DR 0.5 c1 1 2 3)(1 c12 1 2)
 0 0 0 0  1 2 3   1 0  3 4   645  1 2 
      ⍝ errors placed as uncompiled
      1 2 3 c1 1 2 3
LENGTH ERROR
|      c1←{a←⍵ ⋄ (2↑a)←⍺ ⋄ a} ⋄ c2←{a←⍵ ⋄ ((a>2)/a)←⍺ ⋄ a} ⋄ c3←{a←⍵ ⋄ (⊃a)←⍺ ⋄ a} ⋄ c4←{a←⍵ ⋄ x←(,a)←⍺ ⋄ x a}
|                     ∧
      1 2 3 u1 1 2 3
LENGTH ERROR
|      u1←{a←⍵ ⋄ (2↑a)←⍺ ⋄ a} ⋄ u2←{a←⍵ ⋄ ((a>2)/a)←⍺ ⋄ a} ⋄ u3←{a←⍵ ⋄ (⊃a)←⍺ ⋄ a} ⋄ u4←{a←⍵ ⋄ x←(,a)←⍺ ⋄ x a}
|                     ∧
      )RESET
      'x' c9 1 2
xx
      'x' u9 1 2
xx
      )RESET
      ⍝ in a traditional function; the local keeps its value when an error stops it
      ⎕FX 'r←t n;i' 'r←n⍴0' ':For i :In ⍳n' '(i↑r)+←1' ':EndFor' '(2↑r)←1 2 3'
t
      ⎕FX 'r←s n;i' 'r←n⍴0' ':For i :In ⍳n' '(i↑r)+←1' ':EndFor' '(2↑r)←1 2 3'
s
      2(400⌶)'t'
      t 4
LENGTH ERROR
t[5] (2↑r)←1 2 3
|          ∧
      r
4 3 2 1
      )RESET
      s 4
LENGTH ERROR
s[5] (2↑r)←1 2 3
|          ∧
      r
4 3 2 1
      )RESET
      ⎕FX 'r←t2 n;i' 'r←n⍴0' ':For i :In ⍳n' '(i↑r)←i' ':EndFor'
t2
      2(400⌶)'t2'
      t2 4
4 4 4 4
      ⍝ not local and with no value, given a value later, or with another selection inside: not compiled
      q1←{(2↑a)←⍵} ⋄ 2(400⌶)'q1'
16 0 0  Undefined name: a 
      q2←{(2↑a)←0 ⋄ a←⍵} ⋄ 2(400⌶)'q2'
16 0 0  Name used both locally and non-locally 
