#! +s -q TERM=vt100 sm_rows=40 sm_cols=100
      ⍝ The screen's size comes from sm_rows and sm_cols; fields are checked against it.
      ⎕SD
40 100
      ⎕SM←1 3⍴'Hello' 40 100
      ⎕SM←1 3⍴'Hello' 41 1
FIELD POSITION ERROR
|      ⎕SM←1 3⍴'Hello' 41 1
|         ∧
