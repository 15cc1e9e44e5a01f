#! -q
      ⍝ ranks the compiler knows: ⍴⍴x and ≢⍴x of a local whose value's rank is known are constants of the code
      c1←{x←,⍵ ⋄ (⍴⍴x)(≢⍴x)} ⋄ c2←{x←⍪⍵ ⋄ y←+/x ⋄ (⍴⍴y)(≢⍴x)} ⋄ c3←{x←2 3 4⍴⍵ ⋄ ⍴⍴x} ⋄ c4←{x←⍵≡⍵ ⋄ y←x×3 ⋄ ⍴⍴y} ⋄ c5←{⍴⍴3}
      u1←{x←,⍵ ⋄ (⍴⍴x)(≢⍴x)} ⋄ u2←{x←⍪⍵ ⋄ y←+/x ⋄ (⍴⍴y)(≢⍴x)} ⋄ u3←{x←2 3 4⍴⍵ ⋄ ⍴⍴x} ⋄ u4←{x←⍵≡⍵ ⋄ y←x×3 ⋄ ⍴⍴y} ⋄ u5←{⍴⍴3}
      c6←{x←⍋⍵ ⋄ y←x=x ⋄ ≢⍴y} ⋄ c7←{x←⍵[1;2] ⋄ ⍴⍴x} ⋄ c8←{x←1 2 ⋄ y←x ⍵ ⋄ ⍴⍴y} ⋄ c9←{x←⎕IO ⋄ ≢⍴x} ⋄ c10←{x←⊂⍵ ⋄ y←-x ⋄ ⍴⍴y}
      u6←{x←⍋⍵ ⋄ y←x=x ⋄ ≢⍴y} ⋄ u7←{x←⍵[1;2] ⋄ ⍴⍴x} ⋄ u8←{x←1 2 ⋄ y←x ⍵ ⋄ ⍴⍴y} ⋄ u9←{x←⎕IO ⋄ ≢⍴x} ⋄ u10←{x←⊂⍵ ⋄ y←-x ⋄ ⍴⍴y}
      c11←{x←∪⍵ ⋄ y←x∘.=x ⋄ ⍴⍴y} ⋄ c12←{x←⍵ ⋄ ⍴⍴x} ⋄ c13←{x←,⍵ ⋄ x←⍵ ⋄ ⍴⍴x} ⋄ c14←{x←⍒⍵ ⋄ (≢⍴x),⍴⍴⍺} ⋄ c15←{x←(2 2⍴⍺)+⍵ ⋄ ⍴⍴x}
      u11←{x←∪⍵ ⋄ y←x∘.=x ⋄ ⍴⍴y} ⋄ u12←{x←⍵ ⋄ ⍴⍴x} ⋄ u13←{x←,⍵ ⋄ x←⍵ ⋄ ⍴⍴x} ⋄ u14←{x←⍒⍵ ⋄ (≢⍴x),⍴⍴⍺} ⋄ u15←{x←(2 2⍴⍺)+⍵ ⋄ ⍴⍴x}
      cs←{'c',⍕⍵}¨⍳15
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ folded where the rank is known, and only there
      dump←{4(400⌶)⍵} ⋄ idiom←{∨/'// idiom'⍷dump ⍵}
      idiom¨cs
0 0 0 0 0 0 0 0 0 0 1 1 1 1 1
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)(⎕DR¨r)}
      args←(1 2 3)(2 3⍴⍳6)(1.5 2 3)('abc')((1 2)(3 4) 5)(,7)(⍳0)(2 2⍴'abcd')(0.5)(1 0 1)(2 2 2⍴⍳8)(0 3⍴0)
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      {1 same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {(1 2) same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {(2 2⍴1) same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ results
      (c1 2 2⍴1)(c2 ⍳3)(c3 1)(c5 0)(c9 0)
  1  1   1  2  3  0  0
      ⎕DR¨∊(c1 2 2⍴1)(c2 ⍳3)(c3 1)(c5 0)(c9 0)
83 83 83 83 83 83 83
      (c4 2 2⍴1)(c6 'abc')(c7 2 2⍴⍳4)(c10 1 2)(c11 1 2 1)
 0  1  0  0  2 
      ⍝ a dfn's ⍺ may be missing: its read stays
      c14 1 2
VALUE ERROR
|      c11←{x←∪⍵ ⋄ y←x∘.=x ⋄ ⍴⍴y} ⋄ c12←{x←⍵ ⋄ ⍴⍴x} ⋄ c13←{x←,⍵ ⋄ x←⍵ ⋄ ⍴⍴x} ⋄ c14←{x←⍒⍵ ⋄ (≢⍴x),⍴⍴⍺} ⋄ c15←{x←(2 2⍴⍺)+⍵ ⋄ ⍴⍴x}
|                                                                                                  ∧
      u14 1 2
VALUE ERROR
|      u11←{x←∪⍵ ⋄ y←x∘.=x ⋄ ⍴⍴y} ⋄ u12←{x←⍵ ⋄ ⍴⍴x} ⋄ u13←{x←,⍵ ⋄ x←⍵ ⋄ ⍴⍴x} ⋄ u14←{x←⍒⍵ ⋄ (≢⍴x),⍴⍴⍺} ⋄ u15←{x←(2 2⍴⍺)+⍵ ⋄ ⍴⍴x}
|                                                                                                  ∧
      ⍝ what a local holds is forgotten where paths join
      c16←{x←,⍵ ⋄ 1≡⍵:⍴⍴x ⋄ x←⍪⍵ ⋄ ⍴⍴x} ⋄ c17←{x←,⍵ ⋄ 1≡⍵:x[1]←⊂2 2⍴0 ⋄ x←⍪⍵ ⋄ ⍴⍴x}
      2(400⌶)¨'c16' 'c17'
      (c16 1)(c16 2)(c17 3)
 1  2  2 
      ⎕FX 'r←t y;x' 'x←,y' '→(y≡1)/4' 'x←2 2⍴y' 'r←⍴⍴x'
t
      ⎕FX 'r←s y;x' 'x←,y' '→(y≡1)/4' 'x←2 2⍴y' 'r←⍴⍴x'
s
      2(400⌶)'t'
      (t 1)(t 2)(s 1)(s 2)
 1  2  1  2 
      ∨/'// idiom'⍷4(400⌶)'t'
1
