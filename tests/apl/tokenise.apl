#! -q
      ⍝ 60⌶ lists the texts of a line's tokens, one per number of a constant
      60⌶'a←1 2 3'
 a  ←  1  2  3 
      ≢60⌶'a←1 2 3'
5
      60⌶'x←{⍵+1} ⋄ ⎕IO'
 x  ←  {  ⍵  +  1  }  ⋄  ⎕IO 
      60⌶'''it''''s'' ⍝ note'
 'it''s'  ⍝ note 
      ⍝ The argument is left as it was
      x←'a←1' ⋄ 60⌶x ⋄ x
 a  ←  1 
a←1
      ⍝ Several lines: rows of a matrix or items of a vector, each scanned in
      ⍝ the state the one before left (inside a dfn :If is a guard and a name)
      60⌶,⊂':If 1}'
  :If  1  }  
      60⌶'{' ':If 1}'
  {    :  If  1  }  
      60⌶2 6⍴'{     :If 1}'
  {    :  If  1  }  
      ⍝ No tokens: an empty vector of texts; no lines: an empty vector of those
      ⍴60⌶''
0
      (⊃60⌶'')≡''
1
      ⍴60⌶0 3⍴'a'
0
      (⊃60⌶0 3⍴'a')≡0⍴⊂''
1
      (⊃60⌶0 3⍴'a')≡0⍴⊂⍬
0
      ⍝ Errors
      60⌶'x'
RANK ERROR
|      60⌶'x'
|        ∧
      60⌶2 2 2⍴'a'
RANK ERROR
|      60⌶2 2 2⍴'a'
|        ∧
      60⌶2 2⍴⊂'ab'
RANK ERROR
|      60⌶2 2⍴⊂'ab'
|        ∧
      60⌶1 2
DOMAIN ERROR
|      60⌶1 2
|        ∧
      60⌶'a' 1
DOMAIN ERROR
|      60⌶'a' 1
|        ∧
      60⌶'ab'(2 2⍴'ab')
DOMAIN ERROR
|      60⌶'ab'(2 2⍴'ab')
|        ∧
      ⍝ The line that ran it goes on
      y←60⌶,'a' ⋄ y,60⌶'b+c'
 a  b  +  c 
      {(60⌶⍵),⊂⍵}'1 2'
 1  2  1 2 
