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
