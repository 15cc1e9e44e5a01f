#! -q
      ⍝ :For over several names shares each item out; :InEach takes item i of each array
      ⎕FX 'r←fn x;a;b' 'r←⍬' ':For a b :In x' 'r←r,a-b' ':EndFor'
fn
      ⎕FX 'r←fe x;a;b' 'r←⍬' ':For a b :InEach x' 'r←r,a×b' ':EndFor'
fe
      ⎕FX 'r←f1 x;a' 'r←⍬' ':For a :InEach x' 'r←r,⊂a' ':EndFor'
f1
      v←(fn (5 1)(7 2)(9 3))(fe (1 2 3)(4 5 6))(f1 (1 2)(3 4))(f1 ⊂'ab')(fe (2 2⍴⍳4)(2 2⍴5))
      v
 4 5 6  4 10 18   1 3  2 4    a  b   5 10 15 20 
      ⍴¨2(400⌶)¨'fn' 'fe' 'f1'
 0 4  0 4  0 4 
      v≡(fn (5 1)(7 2)(9 3))(fe (1 2 3)(4 5 6))(f1 (1 2)(3 4))(f1 ⊂'ab')(fe (2 2⍴⍳4)(2 2⍴5))
1
      ⍝ a simple vector's arrays are its scalars: one iteration over all of them
      fe 2 3
6
      ⍝ the arrays of :InEach must be arrays of one shape in a vector that is not empty
      fe (1 2)(3 4 5)
LENGTH ERROR
fe[2] :For a b :InEach x
|               ∧
      )RESET
      fe (1 2)(2 1⍴3 4)
RANK ERROR
fe[2] :For a b :InEach x
|               ∧
      )RESET
      fe ⍬
LENGTH ERROR
fe[2] :For a b :InEach x
|               ∧
      )RESET
      fe 2 2⍴⊂1 2
RANK ERROR
fe[2] :For a b :InEach x
|               ∧
      )RESET
      fn 1 2 3
0 0 0
      )RESET
