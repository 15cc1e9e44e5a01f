#! -q
#in a fresh directory
      ⍝ a line holding only s←a f b or s f←b, names or constants of simple real scalars, runs without the executor; it gives what the executor gives
      ⎕FX 'r←forsum n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'
forsum
      ⎕FX 'r←formod n;i;s' 's←0' ':For i :In ⍳n' 's+←i' ':EndFor' 'r←s'
formod
      (forsum 1000)(formod 1000)(forsum 0)
500500 500500 0
      ⎕FX 'r←a quick b;s' 's←0' 's←a+b' 'r←s' 's←a-b' 'r←r,s' 's←a×b' 'r←r,s' 's←a⌈b' 'r←r,s' 's←a⌊b' 'r←r,s'
quick
      ⎕FX 'r←a slow b;s' 's←0' 's←(a+b)' 'r←s' 's←(a-b)' 'r←r,s' 's←(a×b)' 'r←r,s' 's←(a⌈b)' 'r←r,s' 's←(a⌊b)' 'r←r,s'
slow
      ⎕FX 'r←a quickdr b;s' 's←a' 's+←b' 'r←⎕DR s' 's←a' 's←s×b' 'r←r,⎕DR s' 's←a-b' 'r←r,⎕DR s' 's←b' 's⌈←a' 'r←r,⎕DR s'
quickdr
      ⎕FX 'r←a slowdr b;s' 's←a' 's←(s+b)' 'r←⎕DR s' 's←a' 's←(s×b)' 'r←r,⎕DR s' 's←(a-b)' 'r←r,⎕DR s' 's←b' 's←(s⌈a)' 'r←r,⎕DR s'
slowdr
      L←(1 1)(0 1)(100 100)(1.5 1.5)(0.5 1)(2147483647 1)(¯2147483648 1)(3000000000 3000000000)(2.5 ¯4)(¯1 0.5)(127 1)(¯32768 1)(1E300 1E5)
      (quick/¨L)≡slow/¨L
1
      (quickdr/¨L)≡slowdr/¨L
1
      ↑⊃¨quickdr/¨L
 83  83  83  83
 83  83  83  83
163 163  83  83
 83 645  83 645
645 645 645  83
645 323 323 323
323 323 645  83
645 645  83 645
645  83 645 645
645 645 645 645
163  83  83  83
163 163 323  83
645 645 645 645
      ⍝ a value another name holds is not changed where it lies
      ⎕FX 'r←shared;s;t;i' 's←5' 't←s' 'i←1' 's←s+i' 'r←s t' 's←s' 't←s' 's+←i' 'r←r,s t'
shared
      shared
6 5 7 6
      ⍝ the loop variable itself, a label on the line, a name that is not set: as before
      ⎕FX 'r←self n;i;s;q' 's←0' ':For i :In ⍳n' 'i←i×2' 'L:s←s+i' ':EndFor' 'q←s+n' 'r←s q'
self
      self 4
20 24
      ⍝ an infinite result is the executor's DOMAIN ERROR at the function, the name keeps its value
      ⎕FX 'r←big x;s' 's←1E300' 's←s×x' 'r←s'
big
      big 1E10
DOMAIN ERROR
big[2] s←s×x
|          ∧
      s
1E300
      →
      ⎕FX 'r←bigmod x;s' 's←1E300' 's×←x' 'r←s'
bigmod
      bigmod 1E10
DOMAIN ERROR
bigmod[2] s×←x
|           ∧
      s
1E300
      →
      ⍝ values that are not real scalars go through the executor
      ⎕FX 'r←mixed x;s' 's←''a''' 's←s+x' 'r←s'
mixed
      mixed 1
DOMAIN ERROR
mixed[2] s←s+x
|            ∧
      →
      ⎕FX 'r←vec x;s' 's←1 2' 's←s+x' 'r←s'
vec
      vec 10
11 12
      ⎕FX 'r←fnname x;s' 's←1' 's←x+s' 'r←s' 's←s+vec' 'r←s'
fnname
      fnname 1
SYNTAX ERROR: Can't change nameclass on assignment
fnname[4] s←s+vec
|           ∧
      →
      ⍝ under ⎕FR 1287 a float sum is the executor's
      ⎕FX 'r←decsum x;s;⎕FR' '⎕FR←1287' 's←0.1' 's←s+x' 'r←⎕DR s'
decsum
      decsum 0.2
1287
      ⍝ stops and traces on the line still act
      ⎕FX 'r←stopped x;s' 's←x' 's←s+x' 'r←s'
stopped
      2 ⎕STOP 'stopped'
      stopped 4

stopped[2]
      →⎕LC
8
      0 ⎕STOP 'stopped'
      2 ⎕TRACE 'stopped'
      stopped 4
stopped[2] 8
8
      ⍝ a constant on either side, and s←a, a variable's value shared: they give what the executor gives
      ⎕FX 'r←a qc b;s' 's←a' 's←s+1' 'r←s' 's←2×b' 'r←r,s' 's←1-a' 'r←r,s' 's←a⌈0.5' 'r←r,s' 's+←1' 'r←r,⎕DR s' 's←b' 'r←r,s'
qc
      ⎕FX 'r←a sc b;s' 's←a' 's←(s+1)' 'r←s' 's←(2×b)' 'r←r,s' 's←(1-a)' 'r←r,s' 's←(a⌈0.5)' 'r←r,s' 's←(s+1)' 'r←r,⎕DR s' 's←(b)' 'r←r,s'
sc
      (qc/¨L)≡sc/¨L
1
      ⎕FX 'r←copy;s;t' 's←1 2 3' 't←s' 's[1]←9' 'r←s t' 't←''abc''' 's←t' 'r←r,s t'
copy
      copy
 9 2 3  1 2 3  abc  abc 
      ⍝ s←a where s is a local not set yet, or a is not a simple array: as before
      ⎕FX 'r←unset x;s' 's←x' 'r←s'
unset
      unset¨1 'a' (1 2)(⊂1 2)
1 a 1 2   1 2  
      ⍝ under ⎕FR 1287 numbers of 16 bits or fewer give what they give under 645
      ⎕FX 'r←a fr b;⎕FR;s' '⎕FR←1287' 's←a' 's←s×b' 'r←s,⎕DR s' 's←a+b' 'r←r,s,⎕DR s'
fr
      127 fr 127
16129 163 254 163
      32767 fr 32767
1073676289 323 65534 323
      ⍝ an external variable assigned a sum or a name's value writes to its file
      'quickxv' ⎕XT 'ev'
      ⎕FX 'r←setev;a;b' 'a←1' 'b←2' 'ev←a+b' 'r←ev' 'ev←a' 'r←r,ev'
setev
      setev
3 1
      ⎕EX 'ev'
      'quickxv' ⎕XT 'ev'
      ev
1
      ⎕EX 'ev'
