#! -q
      ⍝ without the resource library's themed pick nothing is chosen
      10001⌶'C:\ws\test.vws'
0   
      1(10001⌶)''
0   
