#! -q
      ⍝ A dfn using ⍺⍺ is a monadic operator; one using ⍵⍵ a dyadic one
      -{⍺⍺ ⍵}3
¯3
      2(+{⍺ ⍺⍺ ⍵})3
5
      1(+{⍺ ⍺⍺ ⍵⍵ ⍵}-)3
¯2
      2{⍺⍺+⍵}3
5
      (1 2){⍺⍺,⍵⍵,⍵}(3 4)⊢5
1 2 3 4 5
      twice←{⍺⍺ ⍺⍺ ⍵}
      -twice 3
3
      (×twice)¯5
¯1
      {⍵+1}twice 1
3
      op←{⍺ ⍺⍺ ⍵⍵ ⍵}
      10 + op ÷ 4
10.25
      h←-twice
      h 4
4
      ⍝ ∇∇ is the operator itself: a recursion that rebinds the operands
      rep←{⍵⍵=0:⍵ ⋄ ⍺⍺ ∇∇(⍵⍵-1)⊢⍺⍺ ⍵}
      {2×⍵}rep 5⊢1
32
      {⍵,⍵}rep 3⊢'a'
aaaaaaaa
      down←{⍵=0:⍺⍺ 0 ⋄ ⍺⍺ ∇∇ ⍵-1}
      {⍵+100}down 5
100
      ⍝ The tail call of ∇∇ with other operands runs with the new ones
      alt←{⍵=0:⍺⍺ 0 ⋄ ⍵⍵ ∇∇ ⍺⍺ ⍵-1}
      {⍵+1}alt{⍵+2}1
2
      {⍵+1}alt{⍵+2}2
1
      ⍝ A tail call of ∇∇ replaces the frame (deep cases in dfndeep.apl)
      ⊢{⍵=0:'done' ⋄ ⍺⍺ ∇∇ ⍵-1}100
done
      -{⍵=0:⍺⍺ 1 ⋄ 0+⍺⍺ ∇∇ ⍵-1}100
¯1
      ⍝ An error in an operand or in the operator's body
      {⍵÷0}twice 1
DOMAIN ERROR: Divide by zero
|      {⍵÷0}twice 1
|        ∧
      ÷twice 0
DOMAIN ERROR: Divide by zero
|      twice←{⍺⍺ ⍺⍺ ⍵}
|                ∧
      ⍝ Operands are closed over the derived function
      f←{⍵×2}
      g←f twice
      f←{⍵+100}
      g 1
4
      ⍝ An array operand is a value
      2(3{⍺⍺})4
3
      (3{⍺⍺})4
3
      ⍺⍺
SYNTAX ERROR
|      ⍺⍺
|      ∧
      {∇∇}0
SYNTAX ERROR
|      {∇∇}0
|       ∧
      ⍝ The names of operators are of class 4, not changed into variables
      twice←1
SYNTAX ERROR: Can't change nameclass on assignment
|      twice←1
|           ∧
      ⍝ A nested dfn passed as an operand keeps the values of its enclosing dfn's locals
      op←{x←100 ⋄ ⍺⍺ ⍵}
      {x←⍵ ⋄ {x+⍵}op 1}5
6
      {x←⍵ ⋄ y←2 ⋄ {x+y+⍵}op 1}5
8
      {x←⍵ ⋄ {x←⍵ ⋄ x}op 1}5
1
      {x←⍵ ⋄ {x←x+1 ⋄ x}op 0}5
6
      x←7 ⋄ {{x+⍵}op 1}5
101
      x
7
      ⍝ The closure survives the operator's tail calls and works through ⍵⍵
      op2←{⍵=0:⍺⍺ 0 ⋄ x←100 ⋄ ⍺⍺ ∇∇ ⍵-1}
      {x←⍵ ⋄ {x+⍵}op2 3}5
5
      {x←⍵ ⋄ 1(+ {x←0 ⋄ ⍺ ⍺⍺ ⍵⍵ ⍵} {x×⍵})2}10
21
      ⍝ Each enclosing level's locals, the nearest one's value first
      {x←⍵ ⋄ {y←x+1 ⋄ {x←1000 ⋄ {x+y+⍵}op 0}0}0}5
1006
