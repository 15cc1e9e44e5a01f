#! -q
      ⍝ Without a session ⎕ED checks its arguments, then finds no editor
      ⎕ED'f'
DOMAIN ERROR: The editor can only be used within a Session
|      ⎕ED'f'
|      ∧
      '∇'⎕ED'f' 'g'
DOMAIN ERROR: The editor can only be used within a Session
|      '∇'⎕ED'f' 'g'
|         ∧
      '∇-'⎕ED'a'
LENGTH ERROR: Mismatched left and right argument lengths
|      '∇-'⎕ED'a'
|          ∧
      (1 2)⎕ED'x'
DOMAIN ERROR: Invalid left argument
|      (1 2)⎕ED'x'
|           ∧
      (1 1⍴'∇')⎕ED'x'
RANK ERROR: Invalid left argument
|      (1 1⍴'∇')⎕ED'x'
|               ∧
      '/'⎕ED'x'
DOMAIN ERROR: Invalid left argument
|      '/'⎕ED'x'
|         ∧
      'x'⎕ED'x'
DOMAIN ERROR: Invalid left argument
|      'x'⎕ED'x'
|         ∧
      ⎕ED 2 3⍴⍳6
DOMAIN ERROR: Invalid right argument
|      ⎕ED 2 3⍴⍳6
|      ∧
      ⎕ED 2 2 2⍴'x'
RANK ERROR: Invalid right argument
|      ⎕ED 2 2 2⍴'x'
|      ∧
      ⎕ED 2 2⍴⊂'ab'
RANK ERROR: Invalid right argument
|      ⎕ED 2 2⍴⊂'ab'
|      ∧
      '∇-∊'⎕ED'a' 'bc'
LENGTH ERROR: Mismatched left and right argument lengths
|      '∇-∊'⎕ED'a' 'bc'
|           ∧
      ⎕ED⍠'ReadOnly'(1 1)⊢'f'
DOMAIN ERROR: Invalid use of variant: bad option value
|      ⎕ED⍠'ReadOnly'(1 1)⊢'f'
|      ∧
      ⎕ED⍠'EditName' 1⊢'f'
DOMAIN ERROR: Invalid use of variant: bad option value
|      ⎕ED⍠'EditName' 1⊢'f'
|      ∧
      ⎕ED⍠'EditName' 'Nope'⊢'f'
DOMAIN ERROR: Invalid use of variant: 'Nope': invalid value
|      ⎕ED⍠'EditName' 'Nope'⊢'f'
|      ∧
      ⎕ED⍠'EditName' 'Allow'⊢'f'
DOMAIN ERROR: The editor can only be used within a Session
|      ⎕ED⍠'EditName' 'Allow'⊢'f'
|      ∧
      ⍝ names that are no names open nothing
      ⍴⎕ED ⊂2 2⍴'ab'
0
      ⍴⎕ED ⍬⍴⊂⍳3
0
      ⍝ ⎕PFKEY has no keys to read or store without a session
      ⍴⎕PFKEY 3
0
      ⍴'ab'⎕PFKEY 3
0
      ⍴⎕PFKEY 3
0
      ⍴('a' 'b' 'ER')⎕PFKEY 3
0
      ⍴⎕PFKEY 256
0
