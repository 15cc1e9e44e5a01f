#! -q
      ⍳5
1 2 3 4 5
      ⍳,4
1 2 3 4
      ⍳0

      ⍳1
1
      ⍳¯1
DOMAIN ERROR
|      ⍳¯1
|      ∧
      ⍳2.5
DOMAIN ERROR
|      ⍳2.5
|      ∧
      ⍳'a'
DOMAIN ERROR
|      ⍳'a'
|      ∧
      ⍳16⍴1
LIMIT ERROR: Rank of resultant array would exceed maximum permitted
|      ⍳16⍴1
|      ∧
      ⍳2 2⍴1
RANK ERROR
|      ⍳2 2⍴1
|      ∧
      ⎕IO←0
      ⍳5
0 1 2 3 4
      ⍳1
0
