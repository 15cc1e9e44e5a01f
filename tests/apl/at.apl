#! -q
      ⍝ An array ⍺⍺ replaces the selected items; a function ⍺⍺ is applied to them
      (0@2 4)1 2 3 4 5
1 0 3 0 5
      (0@2)3 3⍴⍳9
1 2 3
0 0 0
7 8 9
      M←3 4⍴⍳12
      (0@(2 3)(3 1))M
1  2  3  4
5  6  0  8
0 10 11 12
      ('ab'@2 3)'xyz'
xab
      (-@2 4)1 2 3 4 5
1 ¯2 3 ¯4 5
      ({⍵×10}@2 4)1 2 3 4 5
1 20 3 40 5
      10(+@2 3)1 2 3 4
1 12 13 4
      'ab'(⊣@2 3)'xyz'
xab
      (⌽@1 3)M
 4  3  2 1
 5  6  7 8
12 11 10 9
      ⍝ A selection function gives a boolean mask of ⍵'s shape
      (0@{1 0 1})1 2 3
0 2 0
      (-@{⍵>2})1 2 3 4 5
1 2 ¯3 ¯4 ¯5
      (0@{2|⍵})M
0  2 0  4
0  6 0  8
0 10 0 12
      (÷@{⍵≠0})2 0 4
0.5 0 0.25
      ({⍵×10}@{0 1 0 1})1 2 3 4
1 20 3 40
      ⍝ ⍵ itself is left alone
      V←1 2 3 ⋄ W←(9@2)V ⋄ V W
 1 2 3  1 9 3 
      ⍝ Errors
      (0@(2 2⍴1))1 2 3
RANK ERROR: Right operand rank too high
|      (0@(2 2⍴1))1 2 3
|      ∧
      (0@{1 0})1 2 3
LENGTH ERROR: Right operand and argument lengths differ
|      (0@{1 0})1 2 3
|      ∧
      (0@{2 2⍴1})1 2 3 4
RANK ERROR: Right operand and argument ranks differ
|      (0@{2 2⍴1})1 2 3 4
|      ∧
      (0@{1 0 2})1 2 3
DOMAIN ERROR: Right operand: not boolean
|      (0@{1 0 2})1 2 3
|      ∧
      (0@{'abc'})1 2 3
DOMAIN ERROR: Right operand: not boolean
|      (0@{'abc'})1 2 3
|      ∧
      (0@{})1 2 3
VALUE ERROR: Right operand: no result
|      (0@{})1 2 3
|      ∧
      (0@{0:⍵})1 2 3
VALUE ERROR: Right operand: no result
|      (0@{0:⍵})1 2 3
|      ∧
      1 2(0@1)3
SYNTAX ERROR: Array left argument conflicts with array left operand
|      1 2(0@1)3
|         ∧
      (0@4)1 2 3
INDEX ERROR
|      (0@4)1 2 3
|      ∧
      (1 2@1)1 2 3
LENGTH ERROR
|      (1 2@1)1 2 3
|      ∧
      m←1 0 1
      (0@{m})1 2 3
0 2 0
      ({⍵×10}@{m})1 2 3
10 2 30
      m←1 0
      (0@{m})1 2 3
LENGTH ERROR: Right operand and argument lengths differ
|      (0@{m})1 2 3
|      ∧
      (0@{nosuch})1 2 3
VALUE ERROR: Undefined name: nosuch
|      (0@{nosuch})1 2 3
|          ∧
      (0@{1 0 1})2 3⍴⍳6
RANK ERROR: Right operand and argument ranks differ
|      (0@{1 0 1})2 3⍴⍳6
|      ∧
      (0@{(1 0 1)})1 2 3
0 2 0
