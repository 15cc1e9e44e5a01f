#! -q
      1 1 0+1 0 0
2 1 0
      1 0 0+0 1 0
1 1 0
      1 0 1 0÷1 1 0 0
DOMAIN ERROR: Divide by zero
|      1 0 1 0÷1 1 0 0
|             ∧
      ⎕DIV←1 ⋄ 1 0 1 0÷1 1 0 0
1 0 0 0
      ⎕DIV←0
      0 1⍟1 1
0 1
      1 1⍟0 1
DOMAIN ERROR
|      1 1⍟0 1
|         ∧
      1 0-1 1
0 ¯1
      1 1 0-0 1 0
1 0 0
      0 1 1-1
¯1 0 0
      1-0 1 1
1 0 0
      0-0 1 1
0 ¯1 ¯1
      1+0 1 1
1 2 2
      X←1 0 1 1 0 0 1 ⋄ X-X ⋄ X≠X ⋄ X=X ⋄ X÷X
0 0 0 0 0 0 0
0 0 0 0 0 0 0
1 1 1 1 1 1 1
1 1 1 1 1 1 1
      0 0÷0 1
1 0
      1 1÷0 1
DOMAIN ERROR: Divide by zero
|      1 1÷0 1
|         ∧
      0 1 1÷0
DOMAIN ERROR: Divide by zero
|      0 1 1÷0
|           ∧
