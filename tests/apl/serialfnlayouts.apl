#! -q
      ⍝ A traditional function travels as a record of the current layout; records of the older layouts are read too, with the slots their version and flags say
      {}⎕FX 'r←f x' 'r←x+1' ⋄ a←⎕AT'f' ⋄ s←1(220⌶)⎕OR'f'
      ⍝ the function's record: its count unit and the bytes of its kind unit (layout 4 in the top bits, bit 21 for the fix time and user)
      s[51],s[58+⍳4]
12 83 66 96 64
      ⍝ the third layout lacks slot 11, the second slots 10 and 11; the fix time and user come along
      v3←¯8↓s ⋄ v3[51 62]←11 48 ⋄ ⎕EX'f' ⋄ {}⎕FX 0(220⌶)v3 ⋄ (f 2),a≡⎕AT'f'
3 1
      v2←¯16↓s ⋄ v2[51 62]←10 32 ⋄ ⎕EX'f' ⋄ {}⎕FX 0(220⌶)v2 ⋄ (f 3),a≡⎕AT'f'
4 1
      ⍝ the oldest layout's kind word (flags one bit up, bits 21-26 at 16-21) in ten units is of the second layout
      v0←¯16↓s ⋄ v0[51]←10 ⋄ v0[58+⍳4]←¯93 ¯124 3 0 ⋄ ⎕EX'f' ⋄ {}⎕FX 0(220⌶)v0 ⋄ (f 4),a≡⎕AT'f'
5 1
      ⍝ the current layout without bit 21 carries the slots of the fix time and user, which then say nothing: no time, no author
      v4←s ⋄ v4[61]←64 ⋄ ⎕EX'f' ⋄ {}⎕FX 0(220⌶)v4 ⋄ (f 5),(+/2⊃⎕AT'f'),≢4⊃⎕AT'f'
6 0 0
      ⍝ such a function travels on without them
      {}⎕FX 0(220⌶)1(220⌶)⎕OR'f' ⋄ (f 6),(+/2⊃⎕AT'f'),≢4⊃⎕AT'f'
7 0 0
      ⍝ a record of the first layouts in fewer than seven units, and a later layout, are refused
      v1←s ⋄ v1[51 62]←6 16 ⋄ {0::⎕EN,⊂⎕DMX.Message ⋄ 0(220⌶)⍵}v1
11  Function is too old to convert with this version of APL 
      v5←s ⋄ v5[62]←80 ⋄ {0::⎕EN ⋄ 0(220⌶)⍵}v5
16
