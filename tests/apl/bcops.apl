#! -q
      ⍝ derived functions of primitives are constants of the code: products, composition, commute, power, rank, key, at
      ⎕FX 'r←dop x;m' 'm←2 2⍴x' 'r←(m+.×m)(x∘.=x)(x∘.,x)(-⍨x)(2∘×x)(×∘2⊢x)(÷⍣2⊢x)(,⍤0⊢x)(,⌸x)(0@1⊢x)(x⍳⍨x)(x∧.=x)(1∘⌽x)'
dop
      d←dop 1 2 3 1
      d
 7 4  1 0 0 1   1 1  1 2  1 3  1 1   0 0 0 0  2 4 6 2  2 4 6 2  1 2 3 1  1  
 6 7  0 1 0 0   2 1  2 2  2 3  2 1                                       2  
|      0 0 1 0   3 1  3 2  3 3  3 1                                       3  
|      1 0 0 1   1 1  1 2  1 3  1 1                                       1  
|      1 1 4  0 2 3 1  1 2 3 1  1  2 3 1 1 
|      2 2 0                               
|      3 3 0                               
|                                          
      ⍴2(400⌶)'dop'
0 4
      1(400⌶)'dop'
1
      d≡dop 1 2 3 1
1
      3(400⌶)'dop'
0
      d≡dop 1 2 3 1
1
      ⍝ an operator whose operand is a derived function is made when applied
      ⎕FX 'r←dop3 x' 'r←+.×.+⍨x'
dop3
      a←dop3 3 3⍴⍳9
      2(400⌶)'dop3'
       
      a≡dop3 3 3⍴⍳9
1
      ⎕FX 'r←dop4 x' 'r←+/⍤1⊢x'
dop4
      1(400⌶)'dop4'
0
      dop4 2 2⍴⍳4
3 7
      ⍝ a constant right operand with items right of it: the whole strand is the operand (×∘3 ⍵ is ×∘(3 ⍵)), so the dfn's value is a function, compiled or not
      f←{×∘3 ⍵}
      2(400⌶)'f'
16 0 0  Unsupported operator 
      f 5
SYNTAX ERROR
|      f←{×∘3 ⍵}
|         ∧
      )RESET
      h←{÷⍣2 ⍵}
      2(400⌶)'h'
16 0 0  Unsupported operator 
      h 4
SYNTAX ERROR
|      h←{÷⍣2 ⍵}
|         ∧
      )RESET
      0(400⌶)5
0
      f 5
SYNTAX ERROR
|      f←{×∘3 ⍵}
|         ∧
      )RESET
      0(400⌶)0
5
      ⍝ a constant left operand with items left of it (x 3∘×⍵ is (x 3)∘×⍵)
      g←{x←2 ⋄ x 3∘×⍵}
      2(400⌶)'g'
16 0 0  Unsupported operator 
      g 5
10 15
      ⎕FX 'r←gt y;x' 'x←2' 'r←x 3∘×y'
gt
      2(400⌶)'gt'
16 2 0  Unsupported operator 
      gt 5
10 15
      ⍝ with nothing beside them they are operands alone, and compiled
      k←{×∘3⊢⍵}
      ⍴2(400⌶)'k'
0 4
      k 5
15
      m←{3∘×⍵}
      ⍴2(400⌶)'m'
0 4
      m 5
15
      ⍝ ∇ left of a constant left operand is a function, so the operand is the constant alone
      t←{⍵>20:⍵ ⋄ ∇ 3∘×⍵}
      ⍴2(400⌶)'t'
0 4
      t 1
27
      ⍝ an error inside a derived function of primitives is placed as the tokens place it: at the operand of f/ and f⍨, at f of f op B, at g of A∘g, else at the operator
      400⌶5
0
      d1←{+/'a' ⍵} ⋄ d2←{-⍨⍵} ⋄ d3←{÷∘0⊢⍵} ⋄ d4←{÷⍤0⊢⍵} ⋄ d5←{'a'∘+⍵}
      d6←{+∘÷⍵} ⋄ d7←{⍵+.×'a'} ⋄ d8←{⍵∘.+'a'} ⋄ d9←{0@5⊢⍵}
      1(400⌶)¨'d1' 'd2' 'd3' 'd4' 'd5' 'd6' 'd7' 'd8' 'd9'
1 1 1 1 1 1 1 1 1
      d1 1
DOMAIN ERROR
|      d1←{+/'a'⍵} ⋄ d2←{-⍨⍵} ⋄ d3←{÷∘0⊢⍵} ⋄ d4←{÷⍤0⊢⍵} ⋄ d5←{'a'∘+⍵}
|          ∧
      d2 'a'
DOMAIN ERROR
|      d1←{+/'a'⍵} ⋄ d2←{-⍨⍵} ⋄ d3←{÷∘0⊢⍵} ⋄ d4←{÷⍤0⊢⍵} ⋄ d5←{'a'∘+⍵}
|                        ∧
      d3 1
DOMAIN ERROR: Divide by zero
|      d1←{+/'a'⍵} ⋄ d2←{-⍨⍵} ⋄ d3←{÷∘0⊢⍵} ⋄ d4←{÷⍤0⊢⍵} ⋄ d5←{'a'∘+⍵}
|                                   ∧
      d4 0
DOMAIN ERROR: Divide by zero
|      d1←{+/'a'⍵} ⋄ d2←{-⍨⍵} ⋄ d3←{÷∘0⊢⍵} ⋄ d4←{÷⍤0⊢⍵} ⋄ d5←{'a'∘+⍵}
|                                                ∧
      d5 1
DOMAIN ERROR
|      d1←{+/'a'⍵} ⋄ d2←{-⍨⍵} ⋄ d3←{÷∘0⊢⍵} ⋄ d4←{÷⍤0⊢⍵} ⋄ d5←{'a'∘+⍵}
|                                                                 ∧
      d6 'a'
DOMAIN ERROR
|      d6←{+∘÷⍵} ⋄ d7←{⍵+.×'a'} ⋄ d8←{⍵∘.+'a'} ⋄ d9←{0@5⊢⍵}
|           ∧
      d7 1 2
DOMAIN ERROR
|      d6←{+∘÷⍵} ⋄ d7←{⍵+.×'a'} ⋄ d8←{⍵∘.+'a'} ⋄ d9←{0@5⊢⍵}
|                        ∧
      d8 1
DOMAIN ERROR
|      d6←{+∘÷⍵} ⋄ d7←{⍵+.×'a'} ⋄ d8←{⍵∘.+'a'} ⋄ d9←{0@5⊢⍵}
|                                       ∧
      d9 1 2
INDEX ERROR
|      d6←{+∘÷⍵} ⋄ d7←{⍵+.×'a'} ⋄ d8←{⍵∘.+'a'} ⋄ d9←{0@5⊢⍵}
|                                                     ∧
      400⌶0
5
