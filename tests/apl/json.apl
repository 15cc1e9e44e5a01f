#! -q
      ⍝ empty strings as the first strings the session reads: nothing to copy
      ⍴⎕JSON '""'
0
      (⍴x)(⍴⊃x←0 ⎕JSON '[""]')
 1  0 
      (⎕JSON⍠'Format' 'M')'["",[]]'
0      2
1      4
1      2
      x←⎕JSON '{"":""}' ⋄ (x.⎕NL 2)(⍴x.⍙)
 ⍙  0 
      ⍝ JSON import
      ⎕JSON '[1,2,3]'
1 2 3
      ⍴⎕JSON '[1,2,3]'
3
      x←⎕JSON '[1,"a"]' ⋄ ⍴x ⋄ ≡x
2
¯2
      x←⎕JSON '[[1]]' ⋄ (⍴x)(≡x)(⍴⊃x)
 1  2  1 
      ⍴⎕JSON '[]'
0
      ⎕JSON '[[]]'
  
      ⍴⎕JSON '"a"'
1
      ⍴⎕JSON '""'
0
      ⎕JSON 'true'
 true 
      ⎕JSON '1.5e3'
1500
      ⎕DR ⎕JSON '1.5e3'
163
      ⎕JSON '-0'
0
      ⎕JSON '-1.25E-2'
¯0.0125
      ⎕JSON ' [ true , false , null ] '
  true    false    null  
      n←⎕JSON '{"a":1,"b":[2,3],"c":{"d":"x"}}'
      n.a
1
      n.b
2 3
      n.c.d
x
      n.c
#.[JSON object].[JSON object]
      ⎕NC 'n.a' 'n.c'
2.1 9.1
      (⎕JSON '{"a":1,"a":2}').a
2
      (⎕JSON '{"a b":1}').⎕NL 2
⍙a⍙32⍙b
      ⎕JSON '{}'
#.[JSON object]
      ⎕JSON '"\ud83d\ude00"'
😀
      ⍴⎕JSON '"\ud83d\ude00"'
1
      ⎕JSON '"\u00e9\t\"\\\/x"'
é	"\/x
      ⎕JSON ''
DOMAIN ERROR: JSON import: unexpected end of input
|      ⎕JSON''
|      ∧
      ⎕JSON '  '
DOMAIN ERROR: JSON import: unexpected end of input
|      ⎕JSON'  '
|      ∧
      ⎕JSON '01'
DOMAIN ERROR: JSON import: invalid number at offset 2 (⎕IO=1)
|      ⎕JSON'01'
|      ∧
      ⎕JSON '1.'
DOMAIN ERROR: JSON import: invalid number at offset 2 (⎕IO=1)
|      ⎕JSON'1.'
|      ∧
      ⎕JSON '1e'
DOMAIN ERROR: JSON import: invalid number at offset 2 (⎕IO=1)
|      ⎕JSON'1e'
|      ∧
      ⎕JSON '-'
DOMAIN ERROR: JSON import: unexpected end of input
|      ⎕JSON'-'
|      ∧
      ⎕JSON '-x'
DOMAIN ERROR: JSON import: invalid number at offset 2 (⎕IO=1)
|      ⎕JSON'-x'
|      ∧
      ⎕JSON '+1'
DOMAIN ERROR: JSON import: invalid character at offset 1 (⎕IO=1)
|      ⎕JSON'+1'
|      ∧
      ⎕JSON '{a:1}'
DOMAIN ERROR: JSON import: invalid string at offset 2 (⎕IO=1)
|      ⎕JSON'{a:1}'
|      ∧
      ⎕JSON '[1 2]'
DOMAIN ERROR: JSON import: invalid array at offset 4 (⎕IO=1)
|      ⎕JSON'[1 2]'
|      ∧
      ⎕JSON '1 2'
DOMAIN ERROR: JSON import: end of input expected at offset 3 (⎕IO=1)
|      ⎕JSON'1 2'
|      ∧
      ⎕JSON '[1,]'
DOMAIN ERROR: JSON import: invalid character at offset 4 (⎕IO=1)
|      ⎕JSON'[1,]'
|      ∧
      ⎕JSON '{"a":1,}'
DOMAIN ERROR: JSON import: invalid string at offset 8 (⎕IO=1)
|      ⎕JSON'{"a":1,}'
|      ∧
      ⎕JSON '{"a" 1}'
DOMAIN ERROR: JSON import: invalid object at offset 6 (⎕IO=1)
|      ⎕JSON'{"a" 1}'
|      ∧
      ⎕JSON 'truex'
DOMAIN ERROR: JSON import: end of input expected at offset 5 (⎕IO=1)
|      ⎕JSON'truex'
|      ∧
      ⎕JSON 'tru'
DOMAIN ERROR: JSON import: unexpected end of input
|      ⎕JSON'tru'
|      ∧
      ⎕JSON 'nul!'
DOMAIN ERROR: JSON import: invalid character at offset 4 (⎕IO=1)
|      ⎕JSON'nul!'
|      ∧
      ⎕JSON '1E400'
DOMAIN ERROR: JSON import: number out of range at offset 5 (⎕IO=1)
|      ⎕JSON'1E400'
|      ∧
      ⎕JSON '1e-400'
DOMAIN ERROR: JSON import: number out of range at offset 6 (⎕IO=1)
|      ⎕JSON'1e-400'
|      ∧
      ⎕JSON '"\ude00"'
DOMAIN ERROR: JSON import: invalid UTF-16 encoding at offset 7 (⎕IO=1)
|      ⎕JSON'"\ude00"'
|      ∧
      ⎕JSON '"\ud83dx"'
DOMAIN ERROR: JSON import: invalid UTF-16 encoding at offset 8 (⎕IO=1)
|      ⎕JSON'"\ud83dx"'
|      ∧
      ⎕JSON '"\u12g4"'
DOMAIN ERROR: JSON import: invalid hexadecimal digit at offset 6 (⎕IO=1)
|      ⎕JSON'"\u12g4"'
|      ∧
      ⎕JSON '"a',(⎕JSON '"\t"'),'"'
DOMAIN ERROR: JSON import: invalid string at offset 3 (⎕IO=1)
|      ⎕JSON'"a',(⎕JSON'"\t"'),'"'
|      ∧
      ⎕JSON 'abc'
DOMAIN ERROR: JSON import: invalid character at offset 1 (⎕IO=1)
|      ⎕JSON'abc'
|      ∧
      0 ⎕JSON ↑'[1,' '2]'
1 2
      0 ⎕JSON ↑'[12' '3]'
DOMAIN ERROR: JSON import: invalid array at offset 5 (⎕IO=1)
|      0 ⎕JSON↑'[12' '3]'
|        ∧
      ⍴⎕JSON (10000⍴'['),10000⍴']'
1
      ≡⎕JSON (10000⍴'['),'1',10000⍴']'
10000
      ⍝ JSON export
      ⎕JSON 1 2 3
[1,2,3]
      ⎕JSON 42
42
      ⎕JSON ¯1.5
-1.5
      ⎕JSON 1E16 1E15 0.001 0.0001
[1E16,1000000000000000,0.001,1E-4]
      ⎕JSON 0.1+0.2
0.3
      ⎕JSON 123456789012345678
1.234567890123457E17
      ⎕JSON ⍬
[]
      ⎕JSON ''
DOMAIN ERROR: JSON import: unexpected end of input
|      ⎕JSON''
|      ∧
      ⎕JSON 'a'
DOMAIN ERROR: JSON import: invalid character at offset 1 (⎕IO=1)
|      ⎕JSON'a'
|      ∧
      1 ⎕JSON 'abc'
"abc"
      1 ⎕JSON ⎕JSON '"q\"b\\\t\u0001\u001f/é"'
"q\"b\\\t\u0001\u001F/é"
      ⎕JSON (⊂'true')(⊂'false')(⊂'null')(⊂'1.50')
[true,false,null,1.50]
      ⎕JSON 1 'ab' (2 3) (⊂⍬)
DOMAIN ERROR: JSON export: item [4] of the right argument cannot be converted (⎕IO=1)
|      ⎕JSON 1 'ab'(2 3)(⊂⍬)
|      ∧
      ⎕JSON 2 2⍴1
DOMAIN ERROR: JSON export: the right argument cannot be converted (⎕IO=1)
|      ⎕JSON 2 2⍴1
|      ∧
      ⎕JSON 1 (2 2⍴1)
DOMAIN ERROR: JSON export: item [2] of the right argument cannot be converted (⎕IO=1)
|      ⎕JSON 1(2 2⍴1)
|      ∧
      ⎕IO←0 ⋄ ⎕JSON 1 (2 2⍴1)
DOMAIN ERROR: JSON export: item [1] of the right argument cannot be converted (⎕IO=0)
|      ⎕IO←0 ⋄ ⎕JSON 1(2 2⍴1)
|              ∧
      ⎕IO←1
      ns←⎕NS '' ⋄ ns.b←1 ⋄ ns.a←'x' ⋄ ⎕JSON ns
{"a":"x","b":1}
      ns.⍙a⍙32⍙b←3 ⋄ ⎕JSON ns
{"a":"x","b":1,"a b":3}
      ns.s←ns ⋄ ⎕JSON ns
DOMAIN ERROR: JSON export: circular namespace reference
|      ns.s←ns ⋄ ⎕JSON ns
|                ∧
      ns.⎕EX 's' ⋄ ns.⎕FX 'r←g x' 'r←x' ⋄ ⎕JSON ns
g
DOMAIN ERROR: JSON export: item g of the right argument cannot be converted (⎕IO=1)
|      ns.⎕EX's' ⋄ ns.⎕FX'r←g x' 'r←x' ⋄ ⎕JSON ns
|                                        ∧
      ⎕JSON ⎕JSON '{"a":[1,{"b":null}],"c":"x"}'
{"a":[1,{"b":null}],"c":"x"}
      (⎕JSON⍠'Compact' 0) ⎕JSON '{"a":[1,2],"b":{}}'
{
  "a": [
    1,
    2
  ],
  "b": {}
}
      ⎕JSON⍠'Compact' 0⊢⍬
[
]
      ⍝ options and arguments
      2 ⎕JSON 1
DOMAIN ERROR: Invalid left argument
|      2 ⎕JSON 1
|        ∧
      (,1) ⎕JSON 1
RANK ERROR: Invalid left argument
|      (,1)⎕JSON 1
|          ∧
      (⎕JSON⍠'X')1
DOMAIN ERROR: Invalid use of variant: bad option value
|      (⎕JSON⍠'X')1
|      ∧
      (⎕JSON⍠('Format' 'DM'))1
RANK ERROR: Invalid use of variant: bad option value
|      (⎕JSON⍠('Format' 'DM'))1
|      ∧
      (⎕JSON⍠('Compact' 2))1
DOMAIN ERROR: Invalid use of variant: bad option value
|      (⎕JSON⍠('Compact' 2))1
|      ∧
      (⎕JSON⍠'M')'[1]'
0       2
1    1  3
      0 ⎕JSON 2 2 2⍴'1'
RANK ERROR: Invalid right argument
|      0 ⎕JSON 2 2 2⍴'1'
|        ∧
      0 ⎕JSON 1 2
DOMAIN ERROR: Invalid right argument
|      0 ⎕JSON 1 2
|        ∧
      x←(⎕JSON⍠'Null' ⎕NULL)'[null]' ⋄ ⍴x
1
      (⎕JSON⍠'Null' ⎕NULL)⎕NULL (⊂'null')
[null,null]
      (⎕JSON⍠'Null' 1)'null'
DOMAIN ERROR: Invalid use of variant: bad option value
|      (⎕JSON⍠'Null' 1)'null'
|      ∧
      ⍝ arrays of numbers come straight from the text; numbers among other items stay scalars
      ⎕JSON '[1,"a",2,3]'
1  a  2 3
      ⎕JSON '[1,[2,3],4.5,[]]'
1  2 3  4.5   
      ⎕DR¨⎕JSON '[[1,0],[1,2],[1.5],[300],[1,2.5]]'
11 83 645 163 645
      ⎕JSON '[-0,1e2,-7]'
0 100 ¯7
      ≡¨⎕JSON¨'[1,2]' '[[1],2]' '[1,[2]]' '["a",1]'
1 ¯2 ¯2 ¯2
      x←⎕JSON '[1,2,{"a":3},4,5]' ⋄ x[1 2 4 5] ⋄ x[3].a
1 2 4 5
3
      ⎕JSON '[1,2,x]'
DOMAIN ERROR: JSON import: invalid character at offset 6 (⎕IO=1)
|      ⎕JSON'[1,2,x]'
|      ∧
      ⎕JSON '[1,2'
DOMAIN ERROR: JSON import: unexpected end of input
|      ⎕JSON'[1,2'
|      ∧
      (⍳1000)≡⎕JSON ⎕JSON ⍳1000
1
