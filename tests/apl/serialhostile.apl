#! -q
#no relocation stress
      ⍝ serialised bytes cut short or changed give an error or an array, never a crash or a read past their end
      v←(1 2 3)'abc'(2 2⍴1.5)(⊂1J1)
      bv←1(220⌶)v
      ∪{0::⎕EN ⋄ 0(220⌶)⍵↑bv}¨⍳¯1+≢bv
11
      ∪{0::⎕DMX.Message ⋄ ⊃0⍴⊂0(220⌶)⍵↑bv}¨2+⍳¯3+≢bv
 Read function terminated early. End of file  Incoming array is invalid 
      ⍝ every bit of every byte after the first two flipped in turn
      flip←{i←⊃⍵ ⋄ b←2⊃⍵ ⋄ y←(8⍴2)⊤256|i⊃⍺ ⋄ y[b]←~y[b] ⋄ (¯128+256|128+2⊥y)@i⊢⍺}
      ∪∊{0::⎕EN ⋄ 0⊣0(220⌶)bv flip ⍵}¨(2↓⍳≢bv)∘.,⍳8
11 16 0
      ⍝ the same for a stream of namespaces that refer to each other, and # gains no names
      'p'⎕NS'' ⋄ 'p.a'⎕NS'' ⋄ 'p.z'⎕NS'' ⋄ p.a.fwd←p.z ⋄ p.z.back←p.a ⋄ p.z.v←7 ⋄ p.a.w←2 2⍴'ab' 1 p.a ⍬
      bn←1(220⌶)p ⋄ nl←⍬ ⋄ nl←⎕NL⍳9
      ∪{0::⎕EN ⋄ 0⊣0(220⌶)⍵↑bn}¨⍳¯1+≢bn
11
      ∪∊{0::⎕EN ⋄ 0⊣0(220⌶)bn flip ⍵}¨(2↓⍳≢bn)∘.,1 4 8
11 0 99 16
      nl≡⎕NL⍳9
1
      ⍝ compressed data of each library cut short or changed
      d←¯128+256|⌊9×1○⍳1000
      z←{2⊃⍵(219⌶)d}¨1 2 3
      ∪∊{l←⍵ ⋄ {0::⎕EN ⋄ 0⊣(-l)(219⌶)⍵↑l⊃z}¨⍳¯1+≢l⊃z}¨1 2 3
11 0
      ∪∊{l←⍵ ⋄ {0::⎕EN ⋄ 0⊣(-l)(219⌶)(l⊃z)flip ⍵}¨(⍳≢l⊃z)∘.,1 4 8}¨1 2 3
11 0
      ⍝ the same for a traditional function's stream and for a namespace's that holds functions and dfns (one whose body lies in a function's code)
      {}⎕FX 'r←h y' 'r←y+1 ⍝ one more' ':If y>2' 'r←''big'' 1.5(2 3)' ':EndIf'
      'q'⎕NS'' ⋄ q.h←h ⋄ q.g←{⍺+⍵} ⋄ q.(⎕FX 'z←mk ⍝ makes k and c' 'k←{⍵×3} ⋄ c←{⍺⍺ ⍵} ⋄ z←0') ⋄ {}q.mk
mk
      ok←{0::⎕EN ⋄ 0⊣0(220⌶)⍵} ⋄ nl←⎕NL⍳9
      {∪{ok ⍵↑s}¨⍳¯1+≢s←⍵}¨(1(220⌶)⎕OR'h')(1(220⌶)q)
 11  11 
      {∪∊{ok s flip ⍵}¨(2↓⍳≢s)∘.,1 4 8⊣s←⍵}¨(1(220⌶)⎕OR'h')(1(220⌶)q)
 11 0 99 16  11 0 99 16 
      nl≡⎕NL⍳9
1
