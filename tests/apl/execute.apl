#! -q
      ⍎'1+2'
3
      3+⍎'4'
7
      ⍎''
      x←⍎''
VALUE ERROR: No result was provided when the context expected one
|      x←⍎''
|        ∧
      ⍎2
DOMAIN ERROR
|      ⍎2
|      ∧
      ⍎2 2⍴'ab'
RANK ERROR
|      ⍎2 2⍴'ab'
|      ∧
      ⍎,'5'
5
      ⍎'1 ⋄ 2'
1
2
      y←⍎'z←7' ⋄ y,z
7 7
      ⍎'z←8'
      z
8
      {⍎'⍵+1'}3
4
      )ns ns
#.ns
      'ns'⍎'y←2'
      'ns'⍎'y×10'
20
      y
7
      'nope'⍎'1'
VALUE ERROR
|      'nope'⍎'1'
|            ∧
      '#.ns'⍎'y'
2
      (⍸1)≡,⊂⍬
1
      ⍴⍸1
1
      (⍸1)≡,⊂⍬
1
      ⎕IO
1
      1 3 5⍸4
2
      1 3 5⍸2 6
1 3
