#! -q
      ⍝ error numbers to their texts: a scalar gives the text itself
      ⎕EM 11
DOMAIN ERROR
      ⎕EM 1003
INTERRUPT
      ⍝ numbers without a text of their own, and numbers up to 32767
      ⎕EM¨0 8 32767
 ERROR 0  ERROR 8  ERROR 32767 
      ⍝ a file error carries the library's text
      ⎕EM 102
FILE ERROR 2 No such file or directory
      ⍝ a vector gives one text per number, even of one item
      ⎕EM 1 2
 WS FULL  SYNTAX ERROR 
      ≡⎕EM ,11
2
      ⍴¨⎕EM 1 1001 1002 3
 7  0  0  11 
      ⍝ an empty vector: an empty nested result whose prototype is an empty text
      ⍴⎕EM ⍬
0
      ⍴⊃⎕EM ⍬
0
      ''≡⊃⎕EM ⍬
1
      ⍝ what is not a number from 0 to 32767, or has rank above 1
      ⎕EM ¯1
DOMAIN ERROR
|      ⎕EM ¯1
|      ∧
      ⎕EM 32768
DOMAIN ERROR
|      ⎕EM 32768
|      ∧
      ⎕EM 1.5
DOMAIN ERROR
|      ⎕EM 1.5
|      ∧
      ⎕EM 'a'
DOMAIN ERROR
|      ⎕EM'a'
|      ∧
      ⎕EM 2 2⍴1
RANK ERROR
|      ⎕EM 2 2⍴1
|      ∧
      ⎕EM 1 2 ¯3
DOMAIN ERROR
|      ⎕EM 1 2 ¯3
|      ∧
