#! -q
      ⍝ traditional operators compiled for function operands
      ⎕FX 'r←(f c1) x' 'r←f x' 'r←r,f/x' ⋄ ⎕FX 'r←a (f c2 g) x' 'r←a f g x' ⋄ ⎕FX 'r←(f c3) x' 'r←f¨x'
c1
c2
c3
      ⎕FX 'r←(f c4) x;i' 'r←⍬' ':For i :In x' 'r,←f i' ':EndFor' ⋄ ⎕FX 'r←a (f c5 g) x' 'r←(f x)g a'
c4
c5
      ⎕FX 'r←(f c6) x' 'r←f⍨x' 'r←(⊂r),f∘⌽¨⊂x'
c6
      ⎕FX 'r←(f u1) x' 'r←f x' 'r←r,f/x' ⋄ ⎕FX 'r←a (f u2 g) x' 'r←a f g x' ⋄ ⎕FX 'r←(f u3) x' 'r←f¨x'
u1
u2
u3
      ⎕FX 'r←(f u4) x;i' 'r←⍬' ':For i :In x' 'r,←f i' ':EndFor' ⋄ ⎕FX 'r←a (f u5 g) x' 'r←(f x)g a'
u4
u5
      ⎕FX 'r←(f u6) x' 'r←f⍨x' 'r←(⊂r),f∘⌽¨⊂x'
u6
      cs←{'c',⍕⍵}¨⍳6
      2(400⌶)¨cs
      1(400⌶)cs
1 1 1 1 1 1
      ∨/'operand[2]'⍷4(400⌶)'c2'
1
      ⍝ values and ⎕DR, or the same error, over tables of operands and arguments
      m1←{0::'E',⎕EN ⋄ r←⍺⍺ c1 ⍵ ⋄ r(⎕DR r)} ⋄ n1←{0::'E',⎕EN ⋄ r←⍺⍺ u1 ⍵ ⋄ r(⎕DR r)}
      m3←{0::'E',⎕EN ⋄ r←⍺⍺ c3 ⍵ ⋄ r(⎕DR r)} ⋄ n3←{0::'E',⎕EN ⋄ r←⍺⍺ u3 ⍵ ⋄ r(⎕DR r)}
      m4←{0::'E',⎕EN ⋄ r←⍺⍺ c4 ⍵ ⋄ r(⎕DR r)} ⋄ n4←{0::'E',⎕EN ⋄ r←⍺⍺ u4 ⍵ ⋄ r(⎕DR r)}
      m6←{0::'E',⎕EN ⋄ r←⍺⍺ c6 ⍵ ⋄ r(⎕DR r)} ⋄ n6←{0::'E',⎕EN ⋄ r←⍺⍺ u6 ⍵ ⋄ r(⎕DR r)}
      m2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ c2 ⍵⍵ ⍵ ⋄ r(⎕DR r)} ⋄ n2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ u2 ⍵⍵ ⍵ ⋄ r(⎕DR r)}
      m5←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ c5 ⍵⍵ ⍵ ⋄ r(⎕DR r)} ⋄ n5←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ u5 ⍵⍵ ⍵ ⋄ r(⎕DR r)}
      args←(1 2 3)(2 3⍴⍳6)(1.5 2 3)('abc')((1 2)(3 4) 5)(,7)(⍳0)(0.5)(1 0 1)
      ∧/{(- m1 ⍵)≡- n1 ⍵}¨args
1
      ∧/{(+/ m1 ⍵)≡+/ n1 ⍵}¨args
1
      ∧/{(⌽ m1 ⍵)≡⌽ n1 ⍵}¨args
1
      ∧/{(2∘+ m1 ⍵)≡2∘+ n1 ⍵}¨args
1
      ∧/{(⍳ m3 ⍵)≡⍳ n3 ⍵}¨args
1
      ∧/{(-⍨ m3 ⍵)≡-⍨ n3 ⍵}¨args
1
      ∧/{(×⍨ m4 ⍵)≡×⍨ n4 ⍵}¨args
1
      ∧/{(, m6 ⍵)≡, n6 ⍵}¨args
1
      ∧/{(× m6 ⍵)≡× n6 ⍵}¨args
1
      ∧/{(2 - m2 × ⍵)≡2 - n2 × ⍵}¨args
1
      ∧/{('a' , m2 ⌽ ⍵)≡'a' , n2 ⌽ ⍵}¨args
1
      ∧/{(1 ⌽ m5 ⍴ ⍵)≡1 ⌽ n5 ⍴ ⍵}¨args
1
      ⍝ results
      (- c1 1 2 3)(⌽ c1 1 2 3)(2 - c2 × 3)(⍳ c3 1 2)(×⍨ c4 1 2 3)(1 ⌽ c5 ⍴ 2 3)(, c6 1 2)
 ¯1 ¯2 ¯3 2  3 2 1 3  1   1  1 2   1 4 9  1 1   1 2 1 2  2 1  
|                                          1 1                 
|                                          1 1                 
      ⍝ an operand that may read names (a defined function or a dfn) runs the operator from its tokens
      ⎕FX 'r←g x' 'r←x+y' ⋄ ⎕FX 'r←(f c7) x;y' 'y←10' 'r←f x'
g
c7
      2(400⌶)'c7'
      (g c7 1 2)({⍵+y} c7 3)(- c7 4)
 11 12  13 ¯4
      ⍝ an error suspends the operator with its operands bound
      - c1 'a'
DOMAIN ERROR
c1[1] r←f x
|        ∧
      )SI
c1[1]*
      (⎕NC'f')(f 5)
 3  ¯5
      )RESET
      ⍝ only the report form compiles an operator; its operand names are read only as operands
      old←400⌶1 ⋄ ⎕FX 'r←(f q1) x' 'r←f x' ⋄ z←400⌶old
q1
      1(400⌶)'q1'
0
      ⎕FX 'r←(f q2) x' 'f←-' 'r←f x' ⋄ ⎕FX 'r←(f q3) x' 'r←{f ⍵}x'
q2
q3
      2(400⌶)'q1'
      2(400⌶)'q2'
2 1 0  Function requires a right argument 
      2(400⌶)'q3'
16 1 0  Non-local name 
      1(400⌶)'q1' 'q2' 'q3'
1 0 0
      (- q2 1)(- q3 2)
¯1 ¯2
