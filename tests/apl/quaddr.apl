#! -q
      ⍝ The representation code of each element type, once narrowed
      ⎕DR¨(1 0 1)(1 2 300)(1 2 70000)(1.5 2)(1J1 2)'ab' '⍋⍒' (1 'a') (⍳0)
11 163 323 645 1289 80 160 326 83
      ⎕DR 1 2 3.0
83
      ⎕DR 5
83
      ⎕DR ⊂1 2
326
      ⍝ As held, not narrowed first
      (181⌶)'abab'{≢⍵}⌸⍳4
323
      ⎕DR'abab'{≢⍵}⌸⍳4
83
      (181⌶)2 2⍴1 1000000
323
      ⍝ Bits read as another type: the last axis scales, a scalar becomes a vector
      323 ⎕DR 1 2 3 4
67305985
      163 ⎕DR 1 0 2 0
1 2
      11 ⎕DR 'a'
0 1 1 0 0 0 0 1
      11 ⎕DR 'A'
0 1 0 0 0 0 0 1
      80 ⎕DR 65
A
      ⍴80 ⎕DR 65
1
      ⍴83 ⎕DR 2 3⍴1000
2 6
      80 ⎕DR 83 ⎕DR 'hello'
hello
      ⎕DR 163 ⎕DR 7 0
163
      163 ⎕DR 1 0
LENGTH ERROR: The total number of bits in the right argument is not an exact multiple of the number of bits in the type given in the left argument
|      163 ⎕DR 1 0
|          ∧
      645 ⎕DR 0 0 0 0 0 0 ¯16 63
1
      645 ⎕DR 8⍴¯1
DOMAIN ERROR
|      645 ⎕DR 8⍴¯1
|          ∧
      163 ⎕DR 'abc'
LENGTH ERROR: The total number of bits in the right argument is not an exact multiple of the number of bits in the type given in the left argument
|      163 ⎕DR'abc'
|          ∧
      645 ⎕DR 'abcdefg'
LENGTH ERROR: The total number of bits in the right argument is not an exact multiple of the number of bits in the type given in the left argument
|      645 ⎕DR'abcdefg'
|          ∧
      ⍝ Values converted, with a mask of those converted exactly
      0 83 ⎕DR 100 200
 100 0  1 0 
      0 83 ⎕DR ¯100 ¯200
 ¯100 0  1 0 
      0 80 ⎕DR 65 300
 A   1 0 
      0 323 ⎕DR 'AB'
 65 66  1 1 
      0 323 ⎕DR 1.5 2
 0 2  0 1 
      0 11 ⎕DR 0 1 2
 0 1 0  1 1 0 
      0 645 ⎕DR 'a'
 97  1 
      ⎕DR¨0 163 ⎕DR 1 2
163 11
      163 11 ⎕DR 1 0 2 0
 1 0  1 0 
      ⍝ Codes and arguments refused
      82 ⎕DR 'a'
DOMAIN ERROR: Invalid conversion code
|      82 ⎕DR'a'
|         ∧
      643 ⎕DR 1
DOMAIN ERROR: Invalid conversion code
|      643 ⎕DR 1
|          ∧
      1 2 3 ⎕DR 1
DOMAIN ERROR: Invalid left argument: three elements only allowed with Ventro Edition
|      1 2 3 ⎕DR 1
|            ∧
      ⍬ ⎕DR 1
LENGTH ERROR: Invalid left argument
|      ⍬ ⎕DR 1
|        ∧
      (1 1⍴83) ⎕DR 1
RANK ERROR: Invalid left argument
|      (1 1⍴83)⎕DR 1
|              ∧
      83 ⎕DR 1 (2 3)
DOMAIN ERROR: Invalid right argument
|      83 ⎕DR 1(2 3)
|         ∧
