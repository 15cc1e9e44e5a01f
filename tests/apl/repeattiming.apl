#! -q
      ⍝ 9401: an expression run k times in each of n+1 rounds; the ticks of the last n rounds
      t←3 5(9401⌶)'+/⍳1000' ⋄ (⍴t),(∧/t=⌊t),∧/t≥0
3 1 1
      ⍝ the expression really runs n+1 times k (its side effects show it)
      c←0 ⋄ r←2 4(9401⌶)'c+←1' ⋄ c,⍴r
12 2
      ⍝ every statement of a diamond line runs, and a function without a result is allowed
      ⎕FX 'noresult' 'c+←10'
noresult
      c←0 ⋄ r←1 2(9401⌶)'noresult ⋄ c+←1' ⋄ c
44
      ⍝ no rounds after the first, no runs or no text: nothing to time
      c←0 ⋄ r←0 3(9401⌶)'c+←1' ⋄ (⍴r),c
0 3
      c←0 ⋄ r←2 0(9401⌶)'c+←1' ⋄ r,c
0 0 0
      2 3(9401⌶)''
0 0
      ⍝ the counter and its frequency
      (⎕DR 210⌶⍬),(211⌶⍬),(210⌶⍬)≥210⌶⍬
645 10000000 1
      ⍝ 9400: with the switch on every run scans the text again; the runs are the same
      9400⌶1
      c←0 ⋄ r←2 3(9401⌶)'c+←1' ⋄ c,⍴r
9 2
      c←0 ⋄ r←1 2(9401⌶)'noresult ⋄ c+←1' ⋄ c
44
      9400⌶0
      c←0 ⋄ r←2 3(9401⌶)'c+←1' ⋄ c,⍴r
9 2
      9400⌶2
DOMAIN ERROR
|      9400⌶2
|          ∧
      9400⌶1 0
DOMAIN ERROR
|      9400⌶1 0
|          ∧
      1(9400⌶)0
SYNTAX ERROR: The function does not take a left argument
|      1(9400⌶)0
|       ∧
      ⍝ ⍺: two whole numbers from 0, at most 800 rounds
      9401⌶'1'
SYNTAX ERROR: The function requires a left argument
|      9401⌶'1'
|          ∧
      1(9401⌶)'1'
LENGTH ERROR
|      1(9401⌶)'1'
|       ∧
      (2 2⍴1)(9401⌶)'1'
RANK ERROR
|      (2 2⍴1)(9401⌶)'1'
|             ∧
      1 ¯1(9401⌶)'1'
DOMAIN ERROR
|      1 ¯1(9401⌶)'1'
|          ∧
      1.5 1(9401⌶)'1'
DOMAIN ERROR
|      1.5 1(9401⌶)'1'
|           ∧
      'ab'(9401⌶)'1'
DOMAIN ERROR
|      'ab'(9401⌶)'1'
|          ∧
      801 1(9401⌶)'1'
LIMIT ERROR
|      801 1(9401⌶)'1'
|           ∧
      ⍴800 0(9401⌶)'1'
800
      ⍝ ⍵ a character vector
      1 1(9401⌶)2
DOMAIN ERROR
|      1 1(9401⌶)2
|         ∧
      1 1(9401⌶)2 2⍴'1'
RANK ERROR
|      1 1(9401⌶)2 2⍴'1'
|         ∧
      ⍝ an error in the expression ends the timing like one in ⍎; nothing is left behind
      1 1(9401⌶)'÷0'
⍎DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕SI

      ⎕FX 'r←timed' 'r←2 2(9401⌶)''1÷0'''
timed
      timed
⍎DOMAIN ERROR: Divide by zero
|      1÷0
|       ∧
      )SI
timed[1]*
      )RESET
      ⍝ timed calls nest
      c←0 ⋄ r←2 2(9401⌶)'c+←≢1 1(9401⌶)''1''' ⋄ c,⍴r
6 2
      ⍝ an error inside is trapped like any other
      {0::⎕EN ⋄ 1 1(9401⌶)'⍳¯1'}0
11
      ⍝ a loop stays timed after a compaction moves everything
      c←0 ⋄ r←3 2(9401⌶)'c+←1 ⋄ x←2002⌶0' ⋄ c
8
