      1+2
3
      x←2 3 4
      x
2 3 4
      'abc'
abc
      1 ⋄ 2
1
2
      ⎕IO
1
      ⎕PP←3
      ⎕PP
3
      
      )OFF
