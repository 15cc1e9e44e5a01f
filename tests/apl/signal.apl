#! -q
      ⍝ By number: the error and its text; ⎕EN and ⎕DMX follow it.
      ⎕SIGNAL 11
DOMAIN ERROR
|      ⎕SIGNAL 11
|      ∧
      ⎕EN
11
      ⎕DMX.(EN ENX EM Message)
11 0  DOMAIN ERROR   
      ⎕SIGNAL 11 12
DOMAIN ERROR
|      ⎕SIGNAL 11 12
|      ∧
      ⎕SIGNAL 200
ERROR 200
|      ⎕SIGNAL 200
|      ∧
      ⎕DMX.EM
ERROR 200
      ⍝ Numbers outside 1 to 999, non-integers and matrices are refused.
      ⎕SIGNAL 1000
DOMAIN ERROR: Invalid error number for signal
|      ⎕SIGNAL 1000
|      ∧
      ⎕SIGNAL 5000
DOMAIN ERROR: Invalid error number for signal
|      ⎕SIGNAL 5000
|      ∧
      ⎕SIGNAL ¯1
DOMAIN ERROR: Invalid error number for signal
|      ⎕SIGNAL ¯1
|      ∧
      ⎕SIGNAL 1.5
DOMAIN ERROR
|      ⎕SIGNAL 1.5
|      ∧
      ⎕SIGNAL 2 2⍴11
RANK ERROR: Invalid error number for signal
|      ⎕SIGNAL 2 2⍴11
|      ∧
      ⎕EN
4
      ⍝ 0 clears the last error; empty arguments do nothing.
      ⎕SIGNAL 0
      ⎕EN
0
      ⎕DMX.EN
0
      'msg' ⎕SIGNAL 0
DOMAIN ERROR: Cannot provide a left argument with the given right argument
|      'msg'⎕SIGNAL 0
|           ∧
      ⎕SIGNAL ⍬
      ⎕EN
11
      ⎕SIGNAL 0⍴⊂''
      r←⎕SIGNAL ⍬
      ⍴r
0
      ⍝ A message replaces the error's text.
      'Custom' ⎕SIGNAL 500
Custom
|      'Custom'⎕SIGNAL 500
|              ∧
      ⎕EN
500
      ⎕DMX.EM
Custom
      ⎕DMX.Message

      '' ⎕SIGNAL 11
DOMAIN ERROR
|      ''⎕SIGNAL 11
|        ∧
      'x' ⎕SIGNAL 11
x
|      'x'⎕SIGNAL 11
|         ∧
      (2 2⍴'ab') ⎕SIGNAL 11
RANK ERROR: A signalled message must be a character vector or scalar
|      (2 2⍴'ab')⎕SIGNAL 11
|                ∧
      1 ⎕SIGNAL 11
DOMAIN ERROR: A signalled message must be a character vector or scalar
|      1 ⎕SIGNAL 11
|        ∧
      ⍝ A ⎕DMX specification.
      ⎕SIGNAL ⊂('EN' 200)('Message' 'x')
ERROR 200: x
|      ⎕SIGNAL⊂('EN' 200)('Message' 'x')
|      ∧
      ⎕DMX.EM
ERROR 200
      ⎕DMX.Message
x
      ⎕SIGNAL ⊂('EN' 11)('Message' 'Bad')
DOMAIN ERROR: Bad
|      ⎕SIGNAL⊂('EN' 11)('Message' 'Bad')
|      ∧
      ⍝ the message is kept in UTF-16: a character beyond U+10FFFF has no form there and is refused
      ⎕SIGNAL ⊂('EN' 500)('Message' ('ab',320⎕DR 1114112))
DOMAIN ERROR: Unexpected value in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 500)('Message'('ab',320 ⎕DR 1114112))
|      ∧
      ⎕SIGNAL ⊂('EN' 500)('Message' ('ab',⎕UCS 1114111 128512))
ERROR 500: ab􏿿😀
|      ⎕SIGNAL⊂('EN' 500)('Message'('ab',⎕UCS 1114111 128512))
|      ∧
      ⎕UCS ⎕DMX.Message
97 98 1114111 128512
      'UTF-16'⎕UCS ⎕DMX.Message
97 98 56319 57343 55357 56832
      ⎕SIGNAL ⊂⊂('EN' 12)
HOLD ERROR
|      ⎕SIGNAL⊂⊂('EN' 12)
|      ∧
      ⎕DMX.EN
12
      ⎕SIGNAL ⊂('EN' 20)('EM' 'MY ERROR')('OSError' (1 2 'x'))
FILE INDEX ERROR
|      ⎕SIGNAL⊂('EN' 20)('EM' 'MY ERROR')('OSError'(1 2 'x'))
|      ∧
      ⎕DMX.EM
MY ERROR
      ⎕DMX.OSError
1 2 x
      ⎕SIGNAL ⊂('EN' 200)('DM' 'x')
DOMAIN ERROR: Unexpected name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 200)('DM' 'x')
|      ∧
      ⎕SIGNAL ⊂('EN' 200)('InternalLocation' 'x')
DOMAIN ERROR: Unexpected name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 200)('InternalLocation' 'x')
|      ∧
      ⎕SIGNAL ⊂('EN' 200)('Nonsense' 'x')
DOMAIN ERROR: Unexpected name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 200)('Nonsense' 'x')
|      ∧
      ⎕SIGNAL ⊂('EN' 200)('EN' 200)
DOMAIN ERROR: Duplicate name in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 200)('EN' 200)
|      ∧
      ⎕SIGNAL ⊂⊂('EN' 0)
DOMAIN ERROR: Invalid error number for signal
|      ⎕SIGNAL⊂⊂('EN' 0)
|      ∧
      ⎕SIGNAL ⊂⊂('Message' 'no number')
DOMAIN ERROR: Invalid error number for signal
|      ⎕SIGNAL⊂⊂('Message' 'no number')
|      ∧
      ⎕SIGNAL ⊂⊂('EN' ⍬)
      ⎕EN
11
      ⎕SIGNAL ⊂('EN' 20)('OSError' (1 2))
DOMAIN ERROR: Unexpected value in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 20)('OSError'(1 2))
|      ∧
      ⎕SIGNAL ⊂('EN' 20)('OSError' (1 2 3 4))
DOMAIN ERROR: Unexpected value in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 20)('OSError'(1 2 3 4))
|      ∧
      ⎕SIGNAL ⊂('EN' 20)('ENX' 1 2)
LENGTH ERROR: Incorrect ⎕DMX specification format
|      ⎕SIGNAL⊂('EN' 20)('ENX' 1 2)
|      ∧
      ⎕SIGNAL ⊂('EN' 20)('ENX' (,1))
RANK ERROR: Unexpected value in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 20)('ENX'(,1))
|      ∧
      ⎕SIGNAL ⊂('EN' 20)('Vendor' 5)
DOMAIN ERROR: Unexpected value in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 20)('Vendor' 5)
|      ∧
      ⎕SIGNAL ⊂('EN' 20)('Vendor' (2 2⍴'ab'))
RANK ERROR: Unexpected value in signalled ⎕DMX specification
|      ⎕SIGNAL⊂('EN' 20)('Vendor'(2 2⍴'ab'))
|      ∧
      ⎕SIGNAL 1 1⍴⊂('EN' 11)
RANK ERROR: Incorrect ⎕DMX specification format
|      ⎕SIGNAL 1 1⍴⊂('EN' 11)
|      ∧
      'x' ⎕SIGNAL ⊂('EN' 11)
DOMAIN ERROR: Cannot provide a left argument with the given right argument
|      'x'⎕SIGNAL⊂('EN' 11)
|         ∧
      ⍝ The error shows at the line that called the signalling function.
      g←{⎕SIGNAL 11}
      h←{1+g ⍵}
      h 0
DOMAIN ERROR
|      h←{1+g ⍵}
|           ∧
      {⎕SIGNAL 11}0
DOMAIN ERROR
|      {⎕SIGNAL 11}0
|      ∧
      {⍵+{⎕SIGNAL 11}⍵}0
DOMAIN ERROR
|      {⍵+{⎕SIGNAL 11}⍵}0
|      ∧
      ⍝ A rejected signal is reported where ⎕SIGNAL stands.
      k←{⎕SIGNAL 1000}
      k 0
DOMAIN ERROR: Invalid error number for signal
|      k←{⎕SIGNAL 1000}
|         ∧
      ⍝ ⎕DMX shows EM and Message, and OSError when there is a system code.
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕DMX
 EM       DOMAIN ERROR   
 Message  Divide by zero 
      ⍴⍕⎕DMX
2 25
      ⎕SIGNAL ⊂('EN' 200)('OSError' (1 5 'oops'))('Message' 'x')
ERROR 200: x
|      ⎕SIGNAL⊂('EN' 200)('OSError'(1 5 'oops'))('Message' 'x')
|      ∧
      ⎕DMX
 EM       ERROR 200  
 Message  x          
 OSError  1 5  oops  
      ⎕SIGNAL ⊂('EN' 200)('OSError' (1 0 'none'))
ERROR 200
|      ⎕SIGNAL⊂('EN' 200)('OSError'(1 0 'none'))
|      ∧
      ⎕DMX
 EM       ERROR 200 
 Message            
