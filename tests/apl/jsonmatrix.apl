#! -q
      ⍝ import: a row for every value (level, name, value, type) in the order values begin
      m←(⎕JSON⍠'M')'[1]' ⋄ ⍴m
2 4
      m[;1 2 4]
0    2
1    3
      (⍬≡m[1;3]),1≡m[2;3]
0 1
      (⎕JSON⍠'Format' 'M')'{"a":[1,"x"]}'
0        1
1  a     2
2     1  3
2     x  4
      ⍴¨(⎕JSON⍠'M')'{"a":[1,"x"]}'
   0  0   
   1  0   
   0      
   0  1   
      (⎕JSON⍠'M')'{"a b":{},"c":[true,null,[]]}'
0               1
1  a b          1
1  c            2
2        true   6
2        null   5
2               2
      (⎕JSON⍠'M')'5'
0    5 3
      m←(⎕JSON⍠'M')'{"é":"é"}' ⋄ ⎕DR¨m[2;2 3]
80 80
      ((⎕JSON⍠'M')'[null]')≡(⎕JSON⍠'M')'[null]'
1
      (⎕JSON⍠('Format' 'M')('Null' ⎕NULL))'[null]'
0            2
1    [Null]  5
      (⎕JSON⍠'M')'[1,'
DOMAIN ERROR: JSON import: unexpected end of input
|      (⎕JSON⍠'M')'[1,'
|      ∧
      (⎕JSON⍠'M')'{"a":1 2}'
DOMAIN ERROR: JSON import: invalid object at offset 8 (⎕IO=1)
|      (⎕JSON⍠'M')'{"a":1 2}'
|      ∧
      (⎕JSON⍠'M')'[1e400]'
DOMAIN ERROR: JSON import: number out of range at offset 6 (⎕IO=1)
|      (⎕JSON⍠'M')'[1e400]'
|      ∧
      ⍝ export from the rows
      r←(0 '' ⍬ 1)(1 'a' 1 3)(1 'b' ⍬ 2)(2 '' 'x' 4)
      (⎕JSON⍠'M')↑r
{"a":1,"b":["x"]}
      (⎕JSON⍠('Format' 'M')('Compact' 0))↑r
{
  "a": 1,
  "b": [
    "x"
  ]
}
      (⎕JSON⍠'M')1 4⍴0 '' ⍬ 2
[]
      (⎕JSON⍠('Format' 'M')('Compact' 0))1 4⍴0 '' ⍬ 2
[
]
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' ⍬ 2)(1 '' 1 3)
[[],1]
      ⍴(⎕JSON⍠'M')0 4⍴⊂''
0
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' (⊂'1.50') 7)(1 '' 'é"' 4)(1 '' (⊂'true') 6)(1 '' (⊂'null') 5)(1 '' 2.5 3)
[1.50,"é\"",true,null,2.5]
      (⎕JSON⍠'M')↑(0 '' '' 1)(1 '⍙a⍙32⍙b' (0⍴⊂⍬) 2)
{"a b":[]}
      (⎕JSON⍠'M')↑(0 '' ⍬ 1)(1 'k' ⍬ 1)(2 'x' 1 3)(1 'z' 2 3)
{"k":{"x":1},"z":2}
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' 'a' 4)
["a"]
      (⎕JSON⍠('Format' 'M')('Null' ⎕NULL))↑(0 '' ⍬ 2)(1 '' ⎕NULL 5)
[null]
      t←'{"a":[1,"x",{"b c":false}],"d":null,"e":[[1,2],[],{}]}'
      t≡(⎕JSON⍠'M')(⎕JSON⍠'M')t
1
      ⍝ every row is checked
      (⎕JSON⍠'M')1 2 3
RANK ERROR: JSON export: invalid matrix or sub-matrix
|      (⎕JSON⍠'M')1 2 3
|      ∧
      (⎕JSON⍠'M')2 4⍴0
DOMAIN ERROR: JSON export: invalid matrix or sub-matrix
|      (⎕JSON⍠'M')2 4⍴0
|      ∧
      (⎕JSON⍠'M')2 3⍴⊂''
LENGTH ERROR: JSON export: invalid matrix or sub-matrix
|      (⎕JSON⍠'M')2 3⍴⊂''
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(2 '' 1 3)
DOMAIN ERROR: JSON export: level increment must be no greater than 1 in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(2 '' 1 3)
|      ∧
      ⎕IO←0 ⋄ (⎕JSON⍠'M')↑(0 '' ⍬ 2)(2 '' 1 3)
DOMAIN ERROR: JSON export: level increment must be no greater than 1 in row 1
|      ⎕IO←0 ⋄ (⎕JSON⍠'M')↑(0 ''⍬ 2)(2 '' 1 3)
|              ∧
      ⎕IO←1
      (⎕JSON⍠'M')↑(1 '' ⍬ 2)(2 '' 1 3)
DOMAIN ERROR: JSON export: level 0 expected in row 1
|      (⎕JSON⍠'M')↑(1 ''⍬ 2)(2 '' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(0 '' 1 3)
DOMAIN ERROR: JSON export: non-zero level expected in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(0 '' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' 1 3)(1 '' 1 3)
DOMAIN ERROR: JSON export: invalid level increment in row 2
|      (⎕JSON⍠'M')↑(0 '' 1 3)(1 '' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1.5 '' 1 3)
DOMAIN ERROR: JSON export: level must be a non-negative integer in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1.5 '' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(¯1 '' 1 3)
DOMAIN ERROR: JSON export: level must be a non-negative integer in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(¯1 '' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)((,1) '' 1 3)
DOMAIN ERROR: JSON export: level must be a non-negative integer in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)((,1)'' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' 1 8)
DOMAIN ERROR: JSON export: invalid type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 '' 1 8)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' 1 'x')
DOMAIN ERROR: JSON export: Type must be an integer in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 '' 1 'x')
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 ' ' 1 3)
DOMAIN ERROR: JSON export: Name not expected in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 ' ' 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 ⍬ 1 3)
DOMAIN ERROR: JSON export: Name not expected in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 ⍬ 1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 1)(1 (1 2) 1 3)
DOMAIN ERROR: JSON export: Name must be a character vector or scalar in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 1)(1(1 2)1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 1)(1 (2 2⍴'ab') 1 3)
DOMAIN ERROR: JSON export: Name must be a character vector or scalar in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 1)(1(2 2⍴'ab')1 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' 0 2)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 '' 0 2)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' (⎕NS'') 1)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 ''(⎕NS'')1)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' (⊂'ab' 'cd') 7)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 ''(⊂'ab' 'cd')7)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' 'x' 3)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 '' 'x' 3)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' (2 2⍴'ab') 4)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 ''(2 2⍴'ab')4)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' 1 5)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 '' 1 5)
|      ∧
      (⎕JSON⍠'M')↑(0 '' ⍬ 2)(1 '' (⊂'yes') 6)
DOMAIN ERROR: JSON export: value does not match the specified type in row 2
|      (⎕JSON⍠'M')↑(0 ''⍬ 2)(1 ''(⊂'yes')6)
|      ∧
      ⎕DMX.(EN Message)
11  JSON export: value does not match the specified type in row 2 
      ⍝ nesting of any depth, closed in the right order
      d←200 ⋄ n←((⍳d)-1),¨⊂'' ⍬ 2
      ⍴j←(⎕JSON⍠'M')↑n
400
      j≡(d⍴'['),d⍴']'
1
