#! -q
      ⍝ the compile mode: setting it gives the mode it replaces
      400⌶5
0
      400⌶0
5
      0(400⌶)4
0
      400⌶,0
4
      400⌶8
DOMAIN ERROR
|      400⌶8
|         ∧
      400⌶¯1
DOMAIN ERROR
|      400⌶¯1
|         ∧
      400⌶1 2
LENGTH ERROR
|      400⌶1 2
|         ∧
      400⌶'a'
DOMAIN ERROR
|      400⌶'a'
|         ∧
      400⌶0.5
DOMAIN ERROR
|      400⌶0.5
|         ∧
      ⍝ functions without bytecode: not compiled, nothing to drop or dump
      f←{⍵+1}
      ⎕FX 'r←g x' 'r←x'
g
      1(400⌶)'f'
0
      4(400⌶)'f'

      ⍴4(400⌶)'g'
0
      3(400⌶)'f'
0
      3(400⌶)''
0
      3(400⌶)⍬
0
      1(400⌶)2 1⍴'fg'
0 0
      1(400⌶)'f' 'gg'
0 0
      1(400⌶)'nosuch'
0
      x←5 ⋄ 1(400⌶)'x'
0
      1(400⌶)2 2 2⍴'a'
RANK ERROR
|      1(400⌶)2 2 2⍴'a'
|       ∧
      1(400⌶)5
DOMAIN ERROR
|      1(400⌶)5
|       ∧
      ⍝ compiling with the report: none for f, which now has code
      ⍴2(400⌶)'f'
0 4
      1(400⌶)'f'
1
      ⍴2(400⌶)'f'
0 4
      ⍴2(400⌶)'nosuch'
0 4
      9(400⌶)'f'
DOMAIN ERROR
|      9(400⌶)'f'
|       ∧
      1 2(400⌶)'f'
LENGTH ERROR
|      1 2(400⌶)'f'
|         ∧
      f 1
2
