#! -q
      ⍝ Names: text of at most 260 characters.
      ⎕MAP 261⍴'a'
DOMAIN ERROR: File name is too long
|      ⎕MAP 261⍴'a'
|      ∧
      ⎕DMX.(EN Message)
11  File name is too long 
      ⎕MAP 1 2 3
DOMAIN ERROR: File name must be a  character vector
|      ⎕MAP 1 2 3
|      ∧
      ⎕MAP 2 2⍴'ab'
RANK ERROR: File name must be a  character vector
|      ⎕MAP 2 2⍴'ab'
|      ∧
      ⍝ A file that does not exist.
      83 ¯1 ⎕MAP 'no such file.bin'
FILE NAME ERROR
|      83 ¯1 ⎕MAP'no such file.bin'
|            ∧
      ⍝ The access code and the offset.
      83 ¯1 ⎕MAP 'x.bin' 'Q'
DOMAIN ERROR: Access code must be 'R' or 'W'
|      83 ¯1 ⎕MAP'x.bin' 'Q'
|            ∧
      ⎕DMX.Message
Access code must be 'R' or 'W'
      83 ¯1 ⎕MAP 'x.bin' 'RW'
LENGTH ERROR: Access code must be 'R' or 'W'
|      83 ¯1 ⎕MAP'x.bin' 'RW'
|            ∧
      83 ¯1 ⎕MAP 'x.bin' 'W' 8
NONCE ERROR: Offset with 'W' not supported
|      83 ¯1 ⎕MAP'x.bin' 'W' 8
|            ∧
      ⎕DMX.Message
Offset with 'W' not supported
      83 ¯1 ⎕MAP 'x.bin' 'R' 12
DOMAIN ERROR: Offset alignment must be a multiple of the word size (8 on 64 bit versions)
|      83 ¯1 ⎕MAP'x.bin' 'R' 12
|            ∧
      ⎕DMX.Message
Offset alignment must be a multiple of the word size (8 on 64 bit versions)
      83 ¯1 ⎕MAP 'x.bin' 'R' 1.5
DOMAIN ERROR: Offset must be numeric and a multiple of page size
|      83 ¯1 ⎕MAP'x.bin' 'R' 1.5
|            ∧
      ⎕MAP 'x.bin' 'R' 0
LENGTH ERROR: Right argument has too many elements
|      ⎕MAP'x.bin' 'R' 0
|      ∧
      ⎕MAP 'x.bin' 'R' 0 1
LENGTH ERROR: Right argument has too many elements
|      ⎕MAP'x.bin' 'R' 0 1
|      ∧
      ⎕MAP 2 2⍴⊂'x.bin'
RANK ERROR: Right argument must be a vector
|      ⎕MAP 2 2⍴⊂'x.bin'
|      ∧
      ⍝ The left argument: a type code, then the shape with at most one ¯1.
      12 ¯1 ⎕MAP 'x.bin'
DOMAIN ERROR: Invalid conversion code
|      12 ¯1 ⎕MAP'x.bin'
|            ∧
      ⎕DMX.Message
Invalid conversion code
      83 ¯1 ¯1 ⎕MAP 'x.bin'
DOMAIN ERROR: Only one undefined shape element allowed in left argument
|      83 ¯1 ¯1 ⎕MAP'x.bin'
|               ∧
      ⎕DMX.Message
Only one undefined shape element allowed in left argument
      (17⍴1) ⎕MAP 'x.bin'
LENGTH ERROR: Left argument must have 1 to 16 elements
|      (17⍴1)⎕MAP'x.bin'
|            ∧
      ⎕DMX.Message
Left argument must have 1 to 16 elements
      ⍝ With nothing mapped the list of mapped files is empty.
      ⍴⊃150⌶⍬
0
      ⍝ 8792⌶ takes ⎕NULL and gives a zeroed array of the type and shape
      ⍝ asked for, outside the workspace, listed with the mapped files and
      ⍝ released as they are.
      a←323 3 4(8792⌶)⎕NULL
      a
0 0 0 0
0 0 0 0
0 0 0 0
      ⎕DR a
323
      a[2;3]←7 ⋄ a[3;4]←¯9
      a
0 0 0  0
0 0 7  0
0 0 0 ¯9
      ⊃150⌶⍬
 [memory block] 
      a←0
      ⍴⊃150⌶⍬
0
      ⍝ Data that ends within a word of a page's end, and data that does not:
      ⍝ the last element is written and read back either way.
      b←83 4088(8792⌶)⎕NULL
      b[4088]←5 ⋄ +/b
5
      b←83 4089(8792⌶)⎕NULL
      b[4089]←6 ⋄ +/b
6
      b←11 40000(8792⌶)⎕NULL
      b[40000]←1 ⋄ (+/b),⎕DR b
1 11
      b←1289 2(8792⌶)⎕NULL
      b[2]←0J1 ⋄ b
0 0J1
      b←0
      ⍝ The shape must be given whole; the left argument is required and
      ⍝ checked as ⎕MAP's is; only ⎕NULL is taken on the right.
      11 ¯1(8792⌶)⎕NULL
DOMAIN ERROR: Shape needs to be fully specified
|      11 ¯1(8792⌶)⎕NULL
|           ∧
      12 5(8792⌶)⎕NULL
DOMAIN ERROR: Invalid conversion code
|      12 5(8792⌶)⎕NULL
|          ∧
      (17⍴1)(8792⌶)⎕NULL
LENGTH ERROR: Left argument must have 1 to 16 elements
|      (17⍴1)(8792⌶)⎕NULL
|            ∧
      (8792⌶)⎕NULL
SYNTAX ERROR: The function requires a left argument
|      (8792⌶)⎕NULL
|      ∧
      11 5(8792⌶)⍬
DOMAIN ERROR
|      11 5(8792⌶)⍬
|          ∧
      11 5(8792⌶)⎕NS''
DOMAIN ERROR
|      11 5(8792⌶)⎕NS''
|          ∧
      ⍴⊃150⌶⍬
0
