#! -q
      ⍝ SetServiceState takes at most seven whole non-negative numbers, checked before any service is asked
      2⎕NQ'.' 'SetServiceState' 1 2 3 4 5 6 7 8
DOMAIN ERROR
|      2 ⎕NQ'.' 'SetServiceState' 1 2 3 4 5 6 7 8
|        ∧
      2⎕NQ'.' 'SetServiceState' 16 ¯1
DOMAIN ERROR
|      2 ⎕NQ'.' 'SetServiceState' 16 ¯1
|        ∧
      2⎕NQ'.' 'SetServiceState' 16 1.5
DOMAIN ERROR
|      2 ⎕NQ'.' 'SetServiceState' 16 1.5
|        ∧
      2⎕NQ'.' 'SetServiceState' 16 'a'
DOMAIN ERROR
|      2 ⎕NQ'.' 'SetServiceState' 16 'a'
|        ∧
      ⎕←1+1
2
