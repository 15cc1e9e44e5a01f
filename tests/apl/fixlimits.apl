#! -q
#no relocation stress
      ⍝ a function holds at most 4095 lines
      ⎕FX (⊂'r←big'),4094⍴⊂'r←1'
big
      ≢⎕NR 'big'
4095
      ⎕FX (⊂'r←big2'),4095⍴⊂'r←1'
1
      ≢⎕NR 'big2'
0
      ⍝ and at most 65535 bytes of code
      ⎕FX (⊂'r←big3'),70⍴⊂'r←',700⍴'1+'
1
      ⎕FX (⊂'r←big3'),60⍴⊂'r←',700⍴'1+'
big3
