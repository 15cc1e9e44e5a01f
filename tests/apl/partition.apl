#! -q
      1 1 2 2 0 3⊆'abcdef'
 ab  cd  f 
      ⍴1 1 2 2 0 3⊆'abcdef'
3
      ⍴⊃⌽1 1 2 2 0 3⊆'abcdef'
1
      2 1 1⊆'abc'
 abc 
      ⍴2 1 1⊆'abc'
1
      1⊆'abc'
 abc 
      ⍴1⊆'abc'
1
      0⊆'abc'

      ⍴0⊆'abc'
0
      ⍴⊃0⊆'abc'
0
      0 0⊆'ab'

      ⍴⊃0 0⊆'ab'
0
      0 0⊆1 2

      ⍴⊃0 0⊆1 2
0
      ¯1⊆'abc'
DOMAIN ERROR
|      ¯1⊆'abc'
|        ∧
      1.5⊆'abc'
DOMAIN ERROR
|      1.5⊆'abc'
|         ∧
      1 2⊆'abc'
LENGTH ERROR
|      1 2⊆'abc'
|         ∧
      (2 2⍴1)⊆'ab'
RANK ERROR
|      (2 2⍴1)⊆'ab'
|             ∧
      1⊆5
RANK ERROR
|      1⊆5
|       ∧
      1 0 2⊆2 3⍴⍳6
 1  3 
 4  6 
      ⍴1 0 2⊆2 3⍴⍳6
2 2
      1 0 1⊆(1 2)(3 4)(5 6)
  1 2    5 6  
      1 1⊆(1 2)3
  1 2  3 
      ⍴⊃1 1 1⊆1 2 3
3
      1 0 1 0⊂'abcd'
 ab  cd 
      0 1 0 1⊂'abcd'
 bc  d 
      1⊂'abc'
 a  b  c 
      ⍴⊃1⊂'abc'
1
      0⊂'abc'

      ⍴0⊂'abc'
0
      ⍴⊃0⊂'abc'
0
      1 0 1⊂2 3⍴⍳6
 1 2  3 
 4 5  6 
      ⍴⊃1 0 1⊂2 3⍴⍳6
2 2
      ⍴⊃⌽1 0 1⊂2 3⍴⍳6
2 1
      1 0 1⊂5
 5 5  5 
      ⍴1 0 1⊂5
2
      2 0⊂'ab'
DOMAIN ERROR
|      2 0⊂'ab'
|         ∧
      1 0⊂'abc'
LENGTH ERROR
|      1 0⊂'abc'
|         ∧
      (1 1⍴1)⊂'a'
RANK ERROR
|      (1 1⍴1)⊂'a'
|             ∧
      0 0 0⊂1 2 3

      ⍴0 0 0⊂1 2 3
0
      ⎕ML←3
      1 1 2⊂'abc'
 ab  c 
      ⍴1 1 2⊂'abc'
2
      ⎕ML←1
      1 1 2⊂'abc'
DOMAIN ERROR
|      1 1 2⊂'abc'
|           ∧
      1 1⊆[1]2 3⍴⍳6
 1 4  2 5  3 6 
      ⍴1 1⊆[1]2 3⍴⍳6
1 3
      ⊃1 1⊆[1]2 3⍴⍳6
1 4
      1 1⊂[1]2 3⍴⍳6
 1 2 3  4 5 6 
      ⍴⊃1 1⊂[1]2 3⍴⍳6
1 3
      1 0 1⊆[2]2 3⍴⍳6
 1  3 
 4  6 
      1 0⊆[1]2 3⍴⍳6
 1  2  3 
      1 0⊆[3]2 3⍴⍳6
INDEX ERROR: Invalid axis
|      1 0⊆[3]2 3⍴⍳6
|         ∧
