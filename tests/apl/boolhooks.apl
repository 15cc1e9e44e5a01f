#! -q
#no relocation stress
      ⍝ (The int8, int16 and int32 arguments that 182⌶ makes would be narrowed by the stress mode's collections.)
      ⍝ Boolean kernels: gathers, stores where ⍺ lies and counts, positions from 0.
      ⎕IO←0 ⋄ i32←{323(182⌶)⍵} ⋄ i8←{83(182⌶)⍵} ⋄ i16←{163(182⌶)⍵}
      a←1 0 1 1 0 0 1 0 1 1
      a(9035⌶)p←i32 0 1 2 3 4 5 6 9
1 0 1 1 0 0 1 1
      (a(9035⌶)p)≡a[0 1 2 3 4 5 6 9]
1
      ((a(9035⌶)p)≡a(9036⌶)p),(a(9037⌶)p)≡a(9038⌶)p
1 1
      a(9035⌶)i32 2 4⍴0 1 2 3 4 5 6 9
1 0 1 1
0 0 1 1
      a(9035⌶)i32 0 1 2 3 4 5 6 10
INDEX ERROR
|      a(9035⌶)i32 0 1 2 3 4 5 6 10
|       ∧
      a(9037⌶)i32 0 1 2 3 4 5 6 10
INDEX ERROR
|      a(9037⌶)i32 0 1 2 3 4 5 6 10
|       ∧
      a(9036⌶)i32 ¯1 1 2 3 4 5 6 7
INDEX ERROR
|      a(9036⌶)i32 ¯1 1 2 3 4 5 6 7
|       ∧
      a(9035⌶)i32 ⍳7
NONCE ERROR
|      a(9035⌶)i32⍳7
|       ∧
      a(9035⌶)i16 ⍳8
NONCE ERROR
|      a(9035⌶)i16⍳8
|       ∧
      a(9035⌶)'abcdefgh'
DOMAIN ERROR
|      a(9035⌶)'abcdefgh'
|       ∧
      9035⌶p
SYNTAX ERROR
|      9035⌶p
|          ∧
      ⍝ Stores through a table of positions: a boolean ⍵ names position 0, 1 or both.
      b←10⍴0 ⋄ b(9071⌶)64⍴0 ⋄ b
1
1 0 0 0 0 0 0 0 0 0
      b←10⍴0 ⋄ b(9071⌶)64⍴1 ⋄ b
1
0 1 0 0 0 0 0 0 0 0
      b←10⍴0 ⋄ b(9071⌶)64↑1 ⋄ b
1
1 1 0 0 0 0 0 0 0 0
      b(9071⌶)63⍴0
NONCE ERROR
|      b(9071⌶)63⍴0
|       ∧
      (,1)(9071⌶)64⍴1
DOMAIN ERROR
|      (,1)(9071⌶)64⍴1
|          ∧
      b←20⍴0 ⋄ c←b ⋄ b(9071⌶)i8 3 5 19 ⋄ b ⋄ b≡c
1
0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1
1
      b(9070⌶)i8 3 ¯1
INDEX ERROR
|      b(9070⌶)i8 3 ¯1
|       ∧
      b
0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1
      b(9070⌶)i32 5 20
INDEX ERROR
|      b(9070⌶)i32 5 20
|       ∧
      b(9070⌶)i16 5 ⋄ b
0
0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1
      ⍝ Stores checked first, position by position.
      b←200⍴0 ⋄ b(9073⌶)i8 0 127 ⋄ +/b
1
2
      b(9073⌶)i8 ¯1
INDEX ERROR
|      b(9073⌶)i8 ¯1
|       ∧
      b(9072⌶)i16 0 199 ⋄ +/b
0
1
      b(9073⌶)i32 200
INDEX ERROR
|      b(9073⌶)i32 200
|       ∧
      b(9073⌶)64⍴1
NONCE ERROR
|      b(9073⌶)64⍴1
|       ∧
      ⍝ Three mask methods, and counts of set bits at positions.
      b←16⍴0 ⋄ b(9081⌶)i32 0 1 2 3 4 5 6 9 ⋄ b(9083⌶)i32,15 ⋄ b(9085⌶)i32,14 ⋄ b
1
1
1
1 1 1 1 1 1 1 0 0 1 0 0 0 0 1 1
      b(9080⌶)i32,0 ⋄ b(9082⌶)i32,1 ⋄ b(9084⌶)i32,14 ⋄ b
0
0
0
0 0 1 1 1 1 1 0 0 1 0 0 0 0 0 1
      b(9084⌶)i32,16
INDEX ERROR
|      b(9084⌶)i32,16
|       ∧
      b(9076⌶)i32 2 2 3 15
4
      b(9077⌶)i32 2 2 3 15
4
      b(9076⌶)i32,16
INDEX ERROR
|      b(9076⌶)i32,16
|       ∧
      b(9076⌶)i8,2
DOMAIN ERROR
|      b(9076⌶)i8,2
|       ∧
      ⍝ Origin 1 is refused before ⍺ changes.
      ⎕IO←1 ⋄ b(9081⌶)i32,0
NONCE ERROR
|      ⎕IO←1 ⋄ b(9081⌶)i32,0
|               ∧
      b(9070⌶)i8,2
NONCE ERROR
|      b(9070⌶)i8,2
|       ∧
      b(9076⌶)i32,2
NONCE ERROR
|      b(9076⌶)i32,2
|       ∧
      b
0 0 1 1 1 1 1 0 0 1 0 0 0 0 0 1
      ⎕IO←0
      ⍝ The masked sum, a float scalar; bits set in a table of values.
      (1 0 1 0 1 0 1 0)(9079⌶)i8 1 2 3 4 5 6 7 8
16
      ((8000⍴1)(9079⌶)i8 8000⍴127)≡8000×127
1
      181⌶(8⍴0)(9079⌶)i8 8⍴5
645
      (7⍴1)(9079⌶)i8 7⍴1
NONCE ERROR
|      (7⍴1)(9079⌶)i8 7⍴1
|           ∧
      (8⍴1)(9079⌶)i8 9⍴1
LENGTH ERROR
|      (8⍴1)(9079⌶)i8 9⍴1
|           ∧
      b←16⍴0 ⋄ b(9028⌶)i8 3 5 ⋄ b
1
0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0
      b(9028⌶)i8 16
INDEX ERROR
|      b(9028⌶)i8 16
|       ∧
      b(9028⌶)i8 ¯3
INDEX ERROR
|      b(9028⌶)i8 ¯3
|       ∧
      b
0 0 0 1 0 1 0 0 0 0 0 0 0 0 0 0
