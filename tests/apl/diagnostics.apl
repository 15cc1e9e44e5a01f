#! -q
      'abc
SYNTAX ERROR: Invalid token
|      'abc
|      ∧
      2×$
SYNTAX ERROR: Invalid token
|      2×$
|        ∧
      1 2+1 2 3
LENGTH ERROR: Mismatched left and right argument shapes
|      1 2+1 2 3
|         ∧
      /3
SYNTAX ERROR: The function requires a left argument
|      /3
|      ∧
      undefined
VALUE ERROR: Undefined name: undefined
|      undefined
|      ∧
      'next'
next
