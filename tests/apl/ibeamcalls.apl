#! -q
      ⍝ 7357: ⍺,⍵ with a left argument, ⍵ itself without
      1 2(7357⌶)3 4
1 2 3 4
      7357⌶3 4
3 4
      'ab'(7357⌶)2 2⍴1
a 1 1
b 1 1
      (2 3⍴1)(7357⌶)1 2
1 1 1 1
1 1 1 2
      ⍝ 667: prime factors in ascending order
      667⌶60
2 2 3 5
      667⌶97
97
      667⌶1

      ⍴667⌶1
0
      667⌶2×3×1000003
2 3 1000003
      ⎕IO←0 ⋄ 667⌶360
2 2 2 3 3 5
      667⌶'a'
DOMAIN ERROR
|      667⌶'a'
|         ∧
      1(667⌶)3
SYNTAX ERROR: The function does not take a left argument
|      1(667⌶)3
|       ∧
      ⍝ 50100: the lines of the ⍵ innermost calls, innermost first, as ⎕LC gives them
      50100⌶0

      ⍴50100⌶0
0
      ⍴50100⌶1
0
      z←⎕FX 'r←g n' 'r←(50100⌶n)(⎕LC)'
      z←⎕FX 'r←h n' '⍝ second line' 'r←g n'
      h 1
 1  1 2 
      h 2
 1 2  1 2 
      h 5
 1 2  1 2 
      {50100⌶⍵}1
0
      50100⌶¯1
DOMAIN ERROR: Invalid right argument
|      50100⌶¯1
|           ∧
      50100⌶1.5
DOMAIN ERROR: Invalid right argument
|      50100⌶1.5
|           ∧
      50100⌶'a'
DOMAIN ERROR: Invalid right argument
|      50100⌶'a'
|           ∧
      50100⌶1 2
DOMAIN ERROR: Invalid right argument
|      50100⌶1 2
|           ∧
      ⍝ 183: a derived function as its tree of operands, 4 for an operator,
      ⍝ the function of a train (3 for a primitive); other names their class
      f←+/
      183⌶'f'
3 4
      g←+.×
      183⌶'g'
3 4 3
      h←+/¨
      183⌶'h'
 3 4  4
      u←(+/)∘×
      183⌶'u'
 3 4  4 3
      k←2∘×
      183⌶'k'
2 4 3
      t←+÷≢
      183⌶'t'
3 3 3
      d←{⍵} ⋄ v←3 ⋄ p←+
      (183⌶'d')(183⌶'v')(183⌶'p')(183⌶'nope')
3 2 3 0
      183⌶2 2⍴'ab'
RANK ERROR
|      183⌶2 2⍴'ab'
|         ∧
      183⌶1
DOMAIN ERROR
|      183⌶1
|         ∧
      183⌶'ab' 'cd'
DOMAIN ERROR
|      183⌶'ab' 'cd'
|         ∧
