#! -q
#no relocation stress
      ⍝ 60⌶ on a line with more names than a line may hold, alone or after
      ⍝ another line (outside the stress mode: scanning four thousand names
      ⍝ while the heap moves at every allocation takes minutes)
      t←∊' ',¨'a',¨⍕¨⍳4100
      60⌶t
LIMIT ERROR
|      60⌶t
|        ∧
      {x←60⌶'b'⍵ ⋄ 1}t
LIMIT ERROR
|      {x←60⌶'b'⍵ ⋄ 1}t
|           ∧
      ≢60⌶4095↑t
841
      2+3
5
