#! -q
      ⍝ without the resource library's themed pick nothing is chosen
      10001⌶'C:\ws\test.vws'
0   
      1(10001⌶)''
0   
      0(10001⌶)''
0   
      ⍝ the left argument is the mode: 1 open, 0 save, nothing else
      2(10001⌶)''
DOMAIN ERROR
|      2(10001⌶)''
|       ∧
      (1 1⍴1)(10001⌶)''
RANK ERROR
|      (1 1⍴1)(10001⌶)''
|             ∧
      1 0(10001⌶)''
LENGTH ERROR
|      1 0(10001⌶)''
|         ∧
