#! -q
#no relocation stress
      ⍝ (The int8, int16 and int32 arguments that 182⌶ makes would be narrowed by the stress mode's collections.)
      ⍝ Tagged words: each element as one 64-bit word, and back.
      ⎕IO←0 ⋄ i32←{323(182⌶)⍵} ⋄ i8←{83(182⌶)⍵}
      w←1(9010⌶)i8 5 ¯1
      ⍴w ⋄ ⎕DR w
2
645
      ⍉2⊥⍉2 8 8⍴9010⌶i8 5 ¯1
  5 0 0 0 239 190 242 127
255 0 0 0 239 190 242 127
      9011⌶w
5 ¯1
      (9011⌶1(9010⌶)x)≡x←0.5 ¯3.25 1E300
1
      ⍴9010⌶7
64
      ⍴9010⌶2 3⍴'ab'
2 3 64
      9011⌶9010⌶'hello'
hello
      9011⌶9010⌶1 0 1 1
1 0 1 1
      9010⌶0J1
NONCE ERROR
|      9010⌶0J1
|          ∧
      9010⌶2 3⍴0J1
NONCE ERROR
|      9010⌶2 3⍴0J1
|          ∧
      9011⌶9010⌶1 2 3,⊂'ab'
DOMAIN ERROR
|      9011⌶9010⌶1 2 3,⊂'ab'
|          ∧
      9011⌶2 63⍴0
LENGTH ERROR
|      9011⌶2 63⍴0
|          ∧
      9011⌶'abc'
DOMAIN ERROR
|      9011⌶'abc'
|          ∧
      ⍴9011⌶0 64⍴0
0
      181⌶9011⌶0 64⍴0
645
      ⍝ The million-word float vector.
      3↑9012⌶0
3.14159 3.14159 3.14159
      ⍴9012⌶1
1000000
      9012⌶⍳1000
LENGTH ERROR
|      9012⌶⍳1000
|          ∧
      (9012⌶x)≡x←1E6⍴0.5
1
      ⍝ Narrowing int8 to boolean by bytes and by words.
      (i8 0)(9033⌶)i8 0 1 1 0 1 0 0 1 1 0
0 1 1 0 1 0 0 1 1 0
      ⎕DR (i8 1)(9033⌶)i8 0 1 1 0 1 0 0 1 1 0
11
      (i8 1)(9033⌶)i8 0 2 1
0 2 1
      ⎕DR (i8 0)(9033⌶)i8 0 2 1
83
      ⎕DR (i8 1)(9033⌶)i8 8⍴0
11
      ⎕DR (i8 1)(9033⌶)i8 17⍴1 0 ¯1
83
      ⍝ Element types among the items, uniform items, raw match.
      0(9052⌶)(1 2)('ab')(1.5)
0 0 1 0 0 1 0 1 0 0 0 0 0 0 0 0
      1(9052⌶)(1 2)('ab')(1.5)
164
      0(9052⌶)1 2 3
NONCE ERROR
|      0(9052⌶)1 2 3
|       ∧
      9061⌶(2 3⍴0)(5 3⍴0)
      9061⌶(2 3⍴0)(2 4⍴0)
NONCE ERROR
|      9061⌶(2 3⍴0)(2 4⍴0)
|          ∧
      9061⌶(1 2)(3)
NONCE ERROR
|      9061⌶(1 2)(3)
|          ∧
      9061⌶(1 2 3)(4 5)
      9061⌶0⍴⊂1 2
NONCE ERROR
|      9061⌶0⍴⊂1 2
|          ∧
      A←1 2 3 ⋄ A(9069⌶)A
1
      (i8 1 2 3)(9069⌶)i8 1 2 3
1
      1 0 1(9069⌶)1 1 1
0
      a←(⍳2)(3 4) ⋄ (a(9069⌶)a),a(9069⌶)(⍳2)(3 4)
1 0
      (i8 1 2)(9069⌶)163(182⌶)1 2
DOMAIN ERROR
|      (i8 1 2)(9069⌶)163(182⌶)1 2
|              ∧
      ⍝ Narrowing where ⍵ lies: every name of the array sees the new form.
      v←i32 1 2 3 ⋄ u←v ⋄ 1(9042⌶)v

      ⎕DR v ⋄ ⎕DR u ⋄ v
83
83
1 2 3
      1(9042⌶)163(182⌶)1 2 3
NONCE ERROR
|      1(9042⌶)163(182⌶)1 2 3
|       ∧
      1(9042⌶)0.5 1
NONCE ERROR
|      1(9042⌶)0.5 1
|       ∧
      v←i32 1 2 300 ⋄ 0(9042⌶)v ⋄ ⎕DR v

163
      ⍝ A function's constant is not changed by a store into it.
      f←{b←0 0 0 0 0 0 0 0 0 0 0 0 ⋄ b⊣b(9071⌶)83(182⌶)⍵}
      f 3
0 0 0 0 0 0 0 0 0 0 0 0
      f 5
0 0 0 0 0 0 0 0 0 0 0 0
