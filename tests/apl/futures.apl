#! -q
      ⍝ 702⌶: values, states and extra fields of the futures in a variable, without waiting
      x←1 2 3
      z←'-'(702⌶)'x'
      z
 1 2 3  5 5 5  --- 
      ⍴¨z
 3  3  3 
      2⊃702⌶'x'
5 5 5
      y←1 (2 3) 'ab'
      z←0(702⌶)'y'
      z
 1  2 3  ab   5 5 5  0 0 0 
      ≡¨z
¯2 1 1
      s←5
      0(702⌶)'s'
5 5 0
      e←⍬
      ⍴¨0(702⌶)'e'
 0  0  0 
      ⍝ a name that is not a variable's
      ⎕FX 'r←f x' 'r←x'
f
      702⌶'f'
DOMAIN ERROR
|      702⌶'f'
|         ∧
      702⌶'undefined'
DOMAIN ERROR
|      702⌶'undefined'
|         ∧
      702⌶1
DOMAIN ERROR: Argument must be a symbol name
|      702⌶1
|         ∧
      702⌶2 2⍴'ab'
RANK ERROR
|      702⌶2 2⍴'ab'
|         ∧
      ⍝ 703⌶: a named function applied in a new thread; its future is the result
      ⎕FX 'r←sq x' 'r←x×x'
sq
      ⎕FX 'r←a minus x' 'r←a-x'
minus
      b←(703⌶'sq' 4)+1
      b
17
      x←703⌶'sq' 3
      x
9
      z←(703⌶'sq' 2)+703⌶'sq' 3
      z
13
      d←10(703⌶)'minus' 4
      d
6
      ⍝ unsettled while its thread waits, then settled with its value
      ⎕FX 'r←waitfor x' 'r←⎕TGET x'
waitfor
      y←703⌶'waitfor' 7
      2⊃0(702⌶)'y'
0
      ⎕TPUT 7
      r←y+0
      r
7
      2⊃0(702⌶)'y'
5
      ⍝ a failing function fails its future where the value is needed
      ⎕FX 'r←bad x' 'r←1 2+x'
bad
      w←703⌶'bad' (1 2 3)
      v←w+1
FUTURE ERROR: LENGTH ERROR: bad[1] r←1 2+x
|      v←w+1
|         ∧
      ⎕EN
86
      ⍝ the arguments are those of 800⌶
      703⌶'sq' 1 'label' 4
LENGTH ERROR
|      703⌶'sq' 1 'label' 4
|         ∧
      703⌶'undefined' 1
DOMAIN ERROR
|      703⌶'undefined' 1
|         ∧
      ⍝ a future shown in the session is shown as its value, waited for while unsettled
      ⎕FX 'r←slow x' '⎕DL 0.1' 'r←x+1'
slow
      703⌶'slow' 5
6
      ⎕FX 'r←later' 'r←703⌶''slow'' 1'
later
      later
2
      703⌶'bad' (1 2 3)
FUTURE ERROR: LENGTH ERROR: bad[1] r←1 2+x
|      703⌶'bad'(1 2 3)
|      ∧
