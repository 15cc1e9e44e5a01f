#! -q
#in a fresh directory
      ⍝ floats across a save and a load: a value that is no whole number
      ⍝ first, last, past a block of them, or none; whole numbers past 32 bits
      a←0.5,1E5⍴1 ⋄ b←(1E5⍴2),0.5 ⋄ c←(64⍴3),2.5,64⍴3 ⋄ d←(65⍴¯3),0.25 ⋄ e←1E10×⍳5 ⋄ f←(100⍴7),2147483648
      g←1.5 ⋄ h←0⍴0.5 ⋄ i←2 3⍴0.1 ⋄ j←¯1E5+⍳2E5 ⋄ k←(1E5⍴1),0.5×⍳3
      j[⍳10]←0.5 ⋄ j[⍳10]←1
      m←⍬ ⋄ n←(⍳100)÷1 ⋄ v←a b c d e f g h i j k m n
      dr←⎕DR¨v
      )SAVE fl
fl.vws saved TIME
      )LOAD fl
DIR/fl.vws saved TIME
      dr≡⎕DR¨v
1
      ⎕DR¨v
645 645 645 645 645 645 645 83 645 323 645 83 83
      v≡a b c d e f g h i j k m n
1
      (¯1↑b)(⌈/e)(¯1↑f)(+/j)(¯3↑k)
 0.5  5E10  2147483648  1099955  0.5 1 1.5 
