#! -q
      ⍝ 702⌶: values, states and extra fields of the futures in a variable, without waiting
      x←1 2 3
      z←'-'(702⌶)'x'
      z
 1 2 3  5 5 5  --- 
      ⍴¨z
 3  3  3 
      2⊃702⌶'x'
5 5 5
      y←1 (2 3) 'ab'
      z←0(702⌶)'y'
      z
 1  2 3  ab   5 5 5  0 0 0 
      ≡¨z
¯2 1 1
      s←5
      0(702⌶)'s'
5 5 0
      e←⍬
      ⍴¨0(702⌶)'e'
 0  0  0 
      ⍝ a name that is not a variable's
      ⎕FX 'r←f x' 'r←x'
f
      702⌶'f'
DOMAIN ERROR
|      702⌶'f'
|         ∧
      702⌶'undefined'
DOMAIN ERROR
|      702⌶'undefined'
|         ∧
      702⌶1
DOMAIN ERROR: Argument must be a symbol name
|      702⌶1
|         ∧
      702⌶2 2⍴'ab'
RANK ERROR
|      702⌶2 2⍴'ab'
|         ∧
