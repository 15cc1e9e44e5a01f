#! -q
      ⍝ compile mode 2: a dfn operator is compiled when it is applied to functions, and runs compiled for function operands only
      400⌶0
0
      tw←{⍺⍺ ⍺⍺ ⍵} ⋄ th←{⍺ ⍺⍺ ⍵⍵ ⍵} ⋄ ea←{⍺⍺¨⍵} ⋄ rd←{⍺⍺/⍵} ⋄ ex←{⍎⍺⍺ ⍵} ⋄ f←{⍵+1}
      r0←(-tw 3)(2 -th| ¯5)(⌽ea'ab' 'cd')(+rd⍳4)(3 tw 4)((+/)ea(1 2)(3 4))(⍕ex 7)(1(2 3 th 4)5)
      1(400⌶)'tw' 'th' 'ea' 'rd' 'ex'
0 0 0 0 0
      ÷ea 1 0
DOMAIN ERROR: Divide by zero
|      tw←{⍺⍺ ⍺⍺ ⍵} ⋄ th←{⍺ ⍺⍺ ⍵⍵ ⍵} ⋄ ea←{⍺⍺¨⍵} ⋄ rd←{⍺⍺/⍵} ⋄ ex←{⍎⍺⍺ ⍵} ⋄ f←{⍵+1}
|                                          ∧
      )RESET
      2 -th| 'a'
DOMAIN ERROR
|      tw←{⍺⍺ ⍺⍺ ⍵} ⋄ th←{⍺ ⍺⍺ ⍵⍵ ⍵} ⋄ ea←{⍺⍺¨⍵} ⋄ rd←{⍺⍺/⍵} ⋄ ex←{⍎⍺⍺ ⍵} ⋄ f←{⍵+1}
|                              ∧
      )RESET
      400⌶2
0
      ⍝ array operands compile nothing
      (3 tw 4)(1(2 3 th 4)5)(2 tw 3)
 3 3 4  1  2 3  4 5  2 2 3 
      1(400⌶)'tw' 'th'
0 0
      ⍝ function operands compile the operator, not the dfns it meets
      r2←(-tw 3)(2 -th| ¯5)(⌽ea'ab' 'cd')(+rd⍳4)(3 tw 4)((+/)ea(1 2)(3 4))(⍕ex 7)(1(2 3 th 4)5)
      1(400⌶)'tw' 'th' 'ea' 'rd' 'ex' 'f'
1 1 1 1 0 0
      r0≡r2
1
      ⍝ compiled, they give what the tokens give; array operands still run from the tokens
      r3←(-tw 3)(2 -th| ¯5)(⌽ea'ab' 'cd')(+rd⍳4)(3 tw 4)((+/)ea(1 2)(3 4))(⍕ex 7)(1(2 3 th 4)5)
      r0≡r3
1
      r3
3 ¯3   ba  dc   10  3 3 4  3 7  7  1  2 3  4 5 
      ÷ea 1 0
DOMAIN ERROR: Divide by zero
|      tw←{⍺⍺ ⍺⍺ ⍵} ⋄ th←{⍺ ⍺⍺ ⍵⍵ ⍵} ⋄ ea←{⍺⍺¨⍵} ⋄ rd←{⍺⍺/⍵} ⋄ ex←{⍎⍺⍺ ⍵} ⋄ f←{⍵+1}
|                                          ∧
      )RESET
      2 -th| 'a'
DOMAIN ERROR
|      tw←{⍺⍺ ⍺⍺ ⍵} ⋄ th←{⍺ ⍺⍺ ⍵⍵ ⍵} ⋄ ea←{⍺⍺¨⍵} ⋄ rd←{⍺⍺/⍵} ⋄ ex←{⍎⍺⍺ ⍵} ⋄ f←{⍵+1}
|                              ∧
      )RESET
      ⍝ uncompiling lets it compile again
      3(400⌶)''
0
      1(400⌶)'tw' 'ex'
0 0
      ×tw 2
1
      1(400⌶)'tw' 'ex'
1 0
      400⌶0
2
