#! -q
      ⍝ 180: the canonical representation of the function ⍵ names, as ⎕CR gives it
      z←⎕FX 'r←sq y' 'r←y×y'
      180⌶'sq'
r←sq y
r←y×y 
      (180⌶'sq')≡⎕CR 'sq'
1
      h←{⍵+1} ⋄ 180⌶'h'
{⍵+1}
      'n'⎕NS '' ⋄ z←n.⎕FX 'r←g' 'r←1'
      n.(180⌶'g')
r←g
r←1
      ⍝ or holds, as ⎕OR's value
      180⌶⎕OR 'sq'
r←sq y
r←y×y 
      ⍝ no function of that name: an empty matrix
      v←1 ⋄ ⍴180⌶'v'
0 0
      ⍴180⌶'nothing'
0 0
      ⍝ ⍵ must be a name
      180⌶1
DOMAIN ERROR: Argument must be a symbol name
|      180⌶1
|         ∧
      180⌶2 2⍴'ab'
RANK ERROR
|      180⌶2 2⍴'ab'
|         ∧
