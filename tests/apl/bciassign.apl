#! -q
      ⍝ indexed assignment to a local in compiled code: the value stored in place
      c1←{a←⍵ ⋄ a[2]←⍺ ⋄ a} ⋄ c2←{a←⍵ ⋄ a[1;2]+←⍺ ⋄ a} ⋄ c3←{a←⍵ ⋄ a[1 1 2]×←⍺ ⋄ a} ⋄ c4←{a←⍵ ⋄ a[;1]←⍺ ⋄ a}
      u1←{a←⍵ ⋄ a[2]←⍺ ⋄ a} ⋄ u2←{a←⍵ ⋄ a[1;2]+←⍺ ⋄ a} ⋄ u3←{a←⍵ ⋄ a[1 1 2]×←⍺ ⋄ a} ⋄ u4←{a←⍵ ⋄ a[;1]←⍺ ⋄ a}
      c5←{a←⍵ ⋄ x←a[1]←⍺ ⋄ x a} ⋄ c6←{a←⍵ ⋄ a[1]←⊂⍺ ⋄ a} ⋄ c7←{a←⍵ ⋄ b←a ⋄ a[1]←⍺ ⋄ a b} ⋄ c8←{a←⍵ ⋄ a[]←⍺ ⋄ a}
      u5←{a←⍵ ⋄ x←a[1]←⍺ ⋄ x a} ⋄ u6←{a←⍵ ⋄ a[1]←⊂⍺ ⋄ a} ⋄ u7←{a←⍵ ⋄ b←a ⋄ a[1]←⍺ ⋄ a b} ⋄ u8←{a←⍵ ⋄ a[]←⍺ ⋄ a}
      c9←{a←⍵ ⋄ a[1]{⍺⌈⍵}←⍺ ⋄ a} ⋄ c10←{a←⍵ ⋄ a[a⍳⍺]←⍺×10 ⋄ a} ⋄ c11←{a←⍵ ⋄ x←a[1]-←⍺ ⋄ x a} ⋄ c12←{a←⍵ ⋄ a[⍳2]←⍺ ⋄ a[2]}
      u9←{a←⍵ ⋄ a[1]{⍺⌈⍵}←⍺ ⋄ a} ⋄ u10←{a←⍵ ⋄ a[a⍳⍺]←⍺×10 ⋄ a} ⋄ u11←{a←⍵ ⋄ x←a[1]-←⍺ ⋄ x a} ⋄ u12←{a←⍵ ⋄ a[⍳2]←⍺ ⋄ a[2]}
      c13←{a←⍵ ⋄ a[1]←⍺ ⋄ a[2]+←⍺} ⋄ c14←{a←⍵ ⋄ a[2]⊢←⍺ ⋄ a} ⋄ c15←{a←⍵ ⋄ a[1]+∘-←⍺ ⋄ a}
      u13←{a←⍵ ⋄ a[1]←⍺ ⋄ a[2]+←⍺} ⋄ u14←{a←⍵ ⋄ a[2]⊢←⍺ ⋄ a} ⋄ u15←{a←⍵ ⋄ a[1]+∘-←⍺ ⋄ a}
      cs←{'c',⍕⍵}¨⍳15
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ∨/'unwrap'⍷4(400⌶)'c2'
1
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(1 2 3)(2 3⍴⍳6)(1.5 2 3)('abc')((1 2)(3 4) 5)(,7)(⍳0)(2 2⍴'abcd')(0.5)(1 0 1)
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      {2 same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {2.5 same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {'x' same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {(1 2) same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {(⊂1 2) same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      {1 same ⍵}¨⍳15
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ results
      (⎕DR 2 c1 1 2 3)(⎕DR 2.5 c1 1 2 3)(⎕DR 'x' c1 'abc')(⎕DR 1 c1 0 0)
83 645 80 11
      (2 c1 1 2 3)(10 c2 2 3⍴⍳6)(2 c3 1 2 3)(9 c4 2 2⍴⍳4)
 1 2 3  1 12 3  4 4 3  9 2 
|        4  5 6         9 4 
      (7 c5 1 2)(7 c6 1 2)(0 c7 1 2)(5 c8 1 2 3)
 7  7 2   7 2   0 2  1 2   5 5 5 
      (1 c9 1 2)(2 c10 1 2 3)(3 c11 5 6)(5 c12 1 2 3)
 1 2  1 20 3  3  2 6   5
      (0 c14 1 2)(4 c15 1 2)
 1 0  ¯3 2 
      ⍝ a copy of the value keeps its own: b is not changed
      0 c7 'ab'
 0 b  ab 
      ⍝ errors placed as uncompiled
      2 c1 ⍳1
INDEX ERROR
|      c1←{a←⍵ ⋄ a[2]←⍺ ⋄ a} ⋄ c2←{a←⍵ ⋄ a[1;2]+←⍺ ⋄ a} ⋄ c3←{a←⍵ ⋄ a[1 1 2]×←⍺ ⋄ a} ⋄ c4←{a←⍵ ⋄ a[;1]←⍺ ⋄ a}
|                 ∧
      2 u1 ⍳1
INDEX ERROR
|      u1←{a←⍵ ⋄ a[2]←⍺ ⋄ a} ⋄ u2←{a←⍵ ⋄ a[1;2]+←⍺ ⋄ a} ⋄ u3←{a←⍵ ⋄ a[1 1 2]×←⍺ ⋄ a} ⋄ u4←{a←⍵ ⋄ a[;1]←⍺ ⋄ a}
|                 ∧
      )RESET
      'x' c2 2 3⍴⍳6
DOMAIN ERROR
|      c1←{a←⍵ ⋄ a[2]←⍺ ⋄ a} ⋄ c2←{a←⍵ ⋄ a[1;2]+←⍺ ⋄ a} ⋄ c3←{a←⍵ ⋄ a[1 1 2]×←⍺ ⋄ a} ⋄ c4←{a←⍵ ⋄ a[;1]←⍺ ⋄ a}
|                                              ∧
      'x' u2 2 3⍴⍳6
DOMAIN ERROR
|      u1←{a←⍵ ⋄ a[2]←⍺ ⋄ a} ⋄ u2←{a←⍵ ⋄ a[1;2]+←⍺ ⋄ a} ⋄ u3←{a←⍵ ⋄ a[1 1 2]×←⍺ ⋄ a} ⋄ u4←{a←⍵ ⋄ a[;1]←⍺ ⋄ a}
|                                              ∧
      )RESET
      1 2 3 c12 1 2 3
LENGTH ERROR
|      c9←{a←⍵ ⋄ a[1]{⍺⌈⍵}←⍺ ⋄ a} ⋄ c10←{a←⍵ ⋄ a[a⍳⍺]←⍺×10 ⋄ a} ⋄ c11←{a←⍵ ⋄ x←a[1]-←⍺ ⋄ x a} ⋄ c12←{a←⍵ ⋄ a[⍳2]←⍺ ⋄ a[2]}
|                                                                                                               ∧
      1 2 3 u12 1 2 3
LENGTH ERROR
|      u9←{a←⍵ ⋄ a[1]{⍺⌈⍵}←⍺ ⋄ a} ⋄ u10←{a←⍵ ⋄ a[a⍳⍺]←⍺×10 ⋄ a} ⋄ u11←{a←⍵ ⋄ x←a[1]-←⍺ ⋄ x a} ⋄ u12←{a←⍵ ⋄ a[⍳2]←⍺ ⋄ a[2]}
|                                                                                                               ∧
      )RESET
      ⍝ in a traditional function, also through a loop; the local is kept when an error stops it
      ⎕FX 'r←t n;i' 'r←n⍴0' ':For i :In ⍳n' 'r[i]←i×i' ':EndFor' 'r[n+1]←0'
t
      ⎕FX 'r←s n;i' 'r←n⍴0' ':For i :In ⍳n' 'r[i]←i×i' ':EndFor' 'r[n+1]←0'
s
      2(400⌶)'t'
      1(400⌶)'t' 's'
0
      t 5
INDEX ERROR
t[5] r[n+1]←0
|      ∧
      r
1 4 9 16 25
      i
5
      )RESET
      s 5
INDEX ERROR
s[5] r[n+1]←0
|      ∧
      r
1 4 9 16 25
      )RESET
      ⍝ a name given a value only after it is stored into by index, or not local and with no value, is not compiled
      q1←{a[1]←0 ⋄ a←⍵} ⋄ 2(400⌶)'q1'
16 0 0  Name used both locally and non-locally 
      q2←{a[1]←⍵} ⋄ 2(400⌶)'q2'
16 0 0  Undefined name: a 
      ⍝ the uncompiled value error of a result not yet given a value
      ⎕FX 'r←v y' 'r[1]←y'
v
      ⎕FX 'r←w y' 'r[1]←y'
w
      2(400⌶)'v'
      v 1
VALUE ERROR: Undefined name: r
v[1] r[1]←y
|      ∧
      )RESET
      w 1
VALUE ERROR: Undefined name: r
w[1] r[1]←y
|      ∧
      )RESET
      ⍝ an error of the modifier, placed as uncompiled; the local keeps its value
      c16←{a←⍵ ⋄ a[2]÷←⍺ ⋄ a} ⋄ 2(400⌶)'c16'
      u16←{a←⍵ ⋄ a[2]÷←⍺ ⋄ a}
      'x' c16 1 0
DOMAIN ERROR
|      c16←{a←⍵ ⋄ a[2]÷←⍺ ⋄ a} ⋄ 2(400⌶)'c16'
|                     ∧
      )RESET
      'x' u16 1 0
DOMAIN ERROR
|      u16←{a←⍵ ⋄ a[2]÷←⍺ ⋄ a}
|                     ∧
      )RESET
      ⎕FX 'r←t3 y' 'r←1 0' 'r[2]÷←y' ⋄ 2(400⌶)'t3'
t3
      t3 'x'
DOMAIN ERROR
t3[2] r[2]÷←y
|          ∧
      r
1 0
      )RESET
