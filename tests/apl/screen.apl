#! +s -q TERM=vt100
      ⍝ ⎕SM: the field matrix as it is checked on assignment.
      ⍴⎕SM
0 13
      ⎕SM←'Name' 1 1
      ⍴⎕SM
1 3
      ⎕SM
 Name  1 1
      ⎕SM←1 3⍴'Hello' 1 1
      ⎕SM←1 3⍴'Hello' 26 1
FIELD POSITION ERROR
|      ⎕SM←1 3⍴'Hello' 26 1
|         ∧
      ⎕SM←1 3⍴'Hello' 25 79
      ⎕SM←1 3⍴'Hello' 0 1
LIMIT ERROR
|      ⎕SM←1 3⍴'Hello' 0 1
|         ∧
      ⎕SM←1 3⍴'Hello' 1 0
LIMIT ERROR
|      ⎕SM←1 3⍴'Hello' 1 0
|         ∧
      ⎕SM←1 6⍴'Hello' 1 1 0 0 25
FIELD TYPE/BEHAVIOUR UNRECOGNISED
|      ⎕SM←1 6⍴'Hello' 1 1 0 0 25
|         ∧
      ⎕SM←1 6⍴'Hello' 1 1 0 0 100
FIELD TYPE/BEHAVIOUR UNRECOGNISED
|      ⎕SM←1 6⍴'Hello' 1 1 0 0 100
|         ∧
      ⎕SM←1 6⍴'Hello' 1 1 0 0 2
FIELD TYPE/BEHAVIOUR UNRECOGNISED
|      ⎕SM←1 6⍴'Hello' 1 1 0 0 2
|         ∧
      ⎕SM←1 7⍴'Hello' 1 1 0 0 0 262144
FIELD TYPE/BEHAVIOUR UNRECOGNISED
|      ⎕SM←1 7⍴'Hello' 1 1 0 0 0 262144
|         ∧
      ⎕SM←1 7⍴'Hello' 1 1 0 0 0 262143
      ⎕SM←1 6⍴'abc' 1 1 0 0 3
      ⎕SM
 ABC  1 1 0 0 3
      ⎕SM←1 6⍴'ABC' 1 1 0 0 4
      ⎕SM
 abc  1 1 0 0 4
      ⎕SM←1 6⍴(3 2⍴⍳6) 1 1 0 0 5
FIELD CONTENTS TOO MANY COLUMNS
|      ⎕SM←1 6⍴(3 2⍴⍳6)1 1 0 0 5
|         ∧
      ⎕SM←1 6⍴(1 2 3) 1 1 0 0 5
      ⎕SM←1 8⍴(2 4⍴'abcdefgh') 1 1 0 0 0 0 (2 3⍴7)
FIELD ATTRIBUTES LENGTH ERROR
|      ⎕SM←1 8⍴(2 4⍴'abcdefgh')1 1 0 0 0 0(2 3⍴7)
|         ∧
      ⎕SM←1 8⍴(2 4⍴'abcdefgh') 1 1 0 0 0 0 (4 2⍴7)
FIELD ATTRIBUTES LENGTH ERROR
|      ⎕SM←1 8⍴(2 4⍴'abcdefgh')1 1 0 0 0 0(4 2⍴7)
|         ∧
      ⎕SM←1 8⍴(2 4⍴'abcdefgh') 1 1 0 0 0 0 (,7)
FIELD ATTRIBUTES RANK ERROR
|      ⎕SM←1 8⍴(2 4⍴'abcdefgh')1 1 0 0 0 0(,7)
|         ∧
      ⎕SM←1 8⍴(2 4⍴'abcdefgh') 1 1 0 0 0 0 (2 4⍴7)
      ⎕SM←1 3⍴(2 2 2⍴'a') 1 1
FIELD CONTENTS RANK ERROR
|      ⎕SM←1 3⍴(2 2 2⍴'a')1 1
|         ∧
      ⎕SM←1 3⍴'' 1 1
NONCE ERROR
|      ⎕SM←1 3⍴'' 1 1
|         ∧
      ⎕SM←3⍴'a'
DOMAIN ERROR
|      ⎕SM←3⍴'a'
|         ∧
      ⎕SM←2 3⍴'abcdef'
DOMAIN ERROR
|      ⎕SM←2 3⍴'abcdef'
|         ∧
      ⎕SM←1 2⍴'a' 1
LENGTH ERROR
|      ⎕SM←1 2⍴'a' 1
|         ∧
      ⎕SM←1 14⍴'a' 1 1
LENGTH ERROR
|      ⎕SM←1 14⍴'a' 1 1
|         ∧
      ⎕SM←1 3⍴'a' (,1) 1
RANK ERROR
|      ⎕SM←1 3⍴'a'(,1)1
|         ∧
      ⎕SM←1 3⍴'a' 1.5 1
DOMAIN ERROR
|      ⎕SM←1 3⍴'a' 1.5 1
|         ∧
      ⎕SM←1 3⍴'a' 1 'x'
DOMAIN ERROR
|      ⎕SM←1 3⍴'a' 1 'x'
|         ∧
      ⎕SM←1 4⍴'a' 1 1 ¯1
DOMAIN ERROR
|      ⎕SM←1 4⍴'a' 1 1 ¯1
|         ∧
      ⎕SM←1 6⍴'abc' 1 1 0 0 5
FIELD CONTENTS/TYPE MISMATCH
|      ⎕SM←1 6⍴'abc' 1 1 0 0 5
|         ∧
      ⎕SM←1 6⍴'abc' 1 1 0 0 1
      ⎕SM←1 6⍴(1 2) 1 1 0 0 1
FIELD CONTENTS/TYPE MISMATCH
|      ⎕SM←1 6⍴(1 2)1 1 0 0 1
|         ∧
      ⎕SM←1 5⍴(1 2 3) 1 75 0 10
FIELD POSITION ERROR
|      ⎕SM←1 5⍴(1 2 3)1 75 0 10
|         ∧
      ⎕SM←1 5⍴'abc' 1 75 0 200
      ⎕SM←2 3⍴'a' 3 1 'b' 1 1
      ⎕SM←1 3⍴(1 3⍴'sub' 1 1) 1 1
      ⍴⎕SM
1 3
      ⎕SM←1 3⍴(1 3⍴'sub' 0 1) 1 1
LIMIT ERROR
|      ⎕SM←1 3⍴(1 3⍴'sub' 0 1)1 1
|         ∧
      ⎕SM←1 3⍴(2 3⍴1 1 1 2 2 2) 5 5
      ⎕SM[1;1]
 1 1 1 
 2 2 2 
      ⎕SM←0 13⍴0
      ⍴⎕SM
0 13
      ⍝ The values of numeric fields are rounded to the decimals they show.
      ⎕SM←1 6⍴(2.5 ¯2.5 0.25) 1 1 0 0 50
      ⎕SM[1;1]
 3 ¯3 0 
      ⎕SM←1 6⍴(2.5 ¯2.5 0.25) 1 1 0 0 51
      ⎕SM[1;1]
 2.5 ¯2.5 0.3 
      ⎕SM←1 6⍴1234567.891 1 1 0 12 62
      ⎕SM[1;1]
1234567.89
      ⎕SM←1 6⍴1234567.891 1 1 0 8 62
      ⎕SM[1;1]
1234567.891
      ⍝ A localised ⎕SM keeps the outer form until it is assigned.
      ⎕FX 'f' '⎕SM←1 3⍴''inner'' 2 2' '⎕SM'
f
      ⎕FX 'g;⎕SM' '⎕SM' 'f'
g
      ⎕SM←1 3⍴'outer' 1 1
      g
 outer  1 1
 inner  2 2
      ⎕SM
 outer  1 1
      ⎕SD
25 79
      ⎕KL 1

      ⍴⎕KL (1 2)(3)
2
