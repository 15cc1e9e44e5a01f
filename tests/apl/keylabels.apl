#! -q
      ⍝ No key has a label: an empty text, or one for each item of a nested argument.
      ⍴⎕KL 1
0
      ''≡⎕KL 'F1'
1
      ⍴¨⎕KL (1 2)(3)
 0  0 
      (⎕KL (1 2)(3))≡'' ''
1
      (⎕KL ⊂1 2)≡⊂''
1
      x←⎕KL 0⍴⊂1 2
      ⍴x
0
      ''≡⊃x
1
      ⎕KL 2 2⍴1
RANK ERROR
|      ⎕KL 2 2⍴1
|      ∧
