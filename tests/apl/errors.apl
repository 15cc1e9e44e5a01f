#! -q
      'abc
SYNTAX ERROR: Invalid token
|      'abc
|      ∧
      x
VALUE ERROR: Undefined name: x
|      x
|      ∧
      1 2+1 2 3
LENGTH ERROR: Mismatched left and right argument shapes
|      1 2+1 2 3
|         ∧
      1E308+1E308
DOMAIN ERROR
|      1E308+1E308
|           ∧
      (1 2
SYNTAX ERROR
|      (1 2
|      ∧
      1 2)
SYNTAX ERROR
|      1 2)
|      ∧
      y←
SYNTAX ERROR: Missing right argument
|      y←
|       ∧
      $
SYNTAX ERROR: Invalid token
|      $
|      ∧
      ¯
SYNTAX ERROR: Invalid token
|      ¯
|      ∧
      3J¯
SYNTAX ERROR: Invalid token
|      3J¯
|      ∧
      1 2+
SYNTAX ERROR: Missing right argument
|      1 2+
|         ∧
      ⎕PW←30
DOMAIN ERROR
|      ⎕PW←30
|         ∧
      ⎕PP←0
DOMAIN ERROR
|      ⎕PP←0
|         ∧
      ⎕IO←0.5
DOMAIN ERROR
|      ⎕IO←0.5
|         ∧
      ⎕IO←'a'
DOMAIN ERROR
|      ⎕IO←'a'
|         ∧
      ⎕PP←2 3
LENGTH ERROR
|      ⎕PP←2 3
|         ∧
      'a'+1
DOMAIN ERROR
|      'a'+1
|         ∧
      )BADCOMMAND
Incorrect command
      1+2
3
