#! -q
      ⍝ JSON member names and APL names (7162⌶)
      0(7162⌶)'abc'
abc
      0(7162⌶)'a b'
⍙a⍙32⍙b
      0(7162⌶)'1st'
⍙1st
      ⍴0(7162⌶)''
1
      0(7162⌶)''
⍙
      0(7162⌶)'x.y'
⍙x⍙46⍙y
      0(7162⌶)'⍙x'
⍙⍙9049⍙x
      0(7162⌶)'a⍙b'
a⍙b
      0(7162⌶)'∆_x9'
∆_x9
      0(7162⌶)'é😀'
⍙é⍙128512⍙
      ⎕DR 0(7162⌶)'a b'
160
      1(7162⌶)'⍙⍙9049⍙x'
⍙x
      1(7162⌶)'a⍙b'
a⍙b
      ⍴1(7162⌶)'⍙'
0
      1(7162⌶)'⍙1st'
1st
      1(7162⌶)'⍙a⍙3x⍙'
⍙a⍙3x⍙
      1(7162⌶)'⍙a⍙32'
⍙a⍙32
      1(7162⌶)'⍙total'
total
      ⍴1(7162⌶)''
0
      ⍴1(7162⌶)'⍙a⍙⍙b'
3
      1(7162⌶)'⍙a⍙128512⍙'
a😀
      ⍝ a group worth no character leaves the name as it is
      1(7162⌶)'⍙a⍙1114112⍙'
⍙a⍙1114112⍙
      1(7162⌶)'⍙a⍙99999999999⍙'
⍙a⍙99999999999⍙
      ⍴1(7162⌶)'⍙a⍙1114111⍙'
2
      {⍵≡1(7162⌶)0(7162⌶)⍵}¨'a b' '' (,'⍙') 'x.y' (,'1') '⍙⍙' 'a⍙b'
1 1 1 1 1 1 1
      0(7162⌶)'a'
a
      (,0)(7162⌶)'a b'
⍙a⍙32⍙b
      (1 1⍴1)(7162⌶)'⍙a⍙32⍙'
a 
      2(7162⌶)'a'
DOMAIN ERROR: Invalid left argument
|      2(7162⌶)'a'
|       ∧
      (0 1)(7162⌶)'a'
LENGTH ERROR: Invalid left argument
|      (0 1)(7162⌶)'a'
|           ∧
      0(7162⌶)2 2⍴'abcd'
RANK ERROR: Invalid right argument
|      0(7162⌶)2 2⍴'abcd'
|       ∧
      0(7162⌶)1 2
DOMAIN ERROR: Invalid right argument
|      0(7162⌶)1 2
|       ∧
      0(7162⌶)⊂'ab'
DOMAIN ERROR: Invalid right argument
|      0(7162⌶)⊂'ab'
|       ∧
      (7162⌶)'a'
SYNTAX ERROR: The function requires a left argument
|      (7162⌶)'a'
|      ∧
