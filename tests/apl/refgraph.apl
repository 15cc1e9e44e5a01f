#! -q
#no relocation stress
      ⍝ 20⌶: block 0 is the root area, the blocks in use follow; the graph is square
      r←20⌶⍬
      ⍴r
2
      (⍴2⊃r)≡2⍴≢⊃r
1
      ∧/{(2=≢⍴⍵)∧64=⊃⌽⍴⍵}¨⊃r
1
      ⍝ whole blocks: the root area's image is all of it
      ⍴⊃⊃r
129 64
      ⍝ a word as a number from its eight bytes in memory order (small ones: two bytes)
      word←{(2⊥8↑⍵)+256×2⊥8↓16↑⍵}
      ⍝ ¯3: the kind words only; ¯1 as the graph gives ⎕NULL
      r←20⌶¯3 ¯1
      ∧/{1 64≡⍴⍵}¨⊃r
1
      (2⊃r)≡⎕NULL
1
      ⍝ ¯1: size, count and kind words, and an array's shape; the counts are the references held
      a←⍳1000 ⋄ b←a ⋄ c←a
      held←{h←⊃20⌶¯1 ¯1 ⋄ +/⍵∘{4≠≢⍵:0 ⋄ (1000=word ⍵[4;])∧⍺=word ⍵[2;]}¨h}
      held¨3 1
1 0
      b←c←0
      held¨3 1
0 1
      a[500]
500
      ⍝ ¯2: three words of every block
      ∧/{3 64≡⍴⍵}¨⊃20⌶¯2 ¯1
1
      ⍝ form 1: one list of block numbers per block, from 0 for the root area
      r←20⌶0 1 ⋄ g←2⊃r
      (≢g)=≢⊃r
1
      ∧/(∊g)<≢g
1
      0∊∊g
0
      ⍝ in whole images a pointer reads as its block's number plus ⎕IO: the two
      ⍝ items of a nested pair point where its list says
      pairs←{n←'abc' 'defg' ⋄ (im g)←20⌶0 1 ⋄ k←⍸{6≠≢⍵:0 ⋄ 2=word ⍵[⎕IO+3;]}¨im ⋄ {(⍵⊃g)≡(word¨↓(⍵⊃im)[⎕IO+4 5;])-⎕IO}¨k}
      (0<≢p)∧∧/p←pairs⍬
1
      ⎕IO←0
      (0<≢p)∧∧/p←pairs⍬
1
      ⎕IO←1
      ⍝ form 0: a boolean matrix, a row per block; the root area points at blocks
      m←2⊃20⌶¯3 0
      (⍴m)≡2⍴≢m
1
      ⎕DR m
11
      0<+/m[⎕IO;]
1
      ⍝ the arguments
      20⌶5 0
DOMAIN ERROR
|      20⌶5 0
|        ∧
      20⌶0 2
DOMAIN ERROR
|      20⌶0 2
|        ∧
      20⌶0.5 0
DOMAIN ERROR
|      20⌶0.5 0
|        ∧
      20⌶0
RANK ERROR
|      20⌶0
|        ∧
      20⌶0 0 0
LENGTH ERROR
|      20⌶0 0 0
|        ∧
      20⌶'ab'
DOMAIN ERROR
|      20⌶'ab'
|        ∧
      20⌶2 2⍴0
RANK ERROR
|      20⌶2 2⍴0
|        ∧
      3↑a+1000
1001 1002 1003
