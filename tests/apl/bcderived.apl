#! -q
      ⍝ derived functions whose operands are not all primitives and constants are made when applied: compiled against the same text uncompiled
      sq←{⍵×⍵} ⋄ twice←{⍺⍺ ⍺⍺ ⍵} ⋄ pow←{⍺⍺⍣⍵⍵⊢⍵} ⋄ th←{⍺⍺ ⍵⍵ ⍵}
      c1←{⍺∘+⍵} ⋄ c2←{⍵⌽⍤1⊢⍺} ⋄ c3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ c4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ c5←{(sq twice ⍵)(-twice ⍵)}
      u1←{⍺∘+⍵} ⋄ u2←{⍵⌽⍤1⊢⍺} ⋄ u3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ u4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ u5←{(sq twice ⍵)(-twice ⍵)}
      c6←{(sq pow ⍺⊢⍵)(⌽th sq ⍵)(⍺ sq⍨⍵)} ⋄ c7←{⍺×⍣⍵⊢1} ⋄ c8←{+∘⍵⊢⍺} ⋄ c9←{sq∘-⍵}
      u6←{(sq pow ⍺⊢⍵)(⌽th sq ⍵)(⍺ sq⍨⍵)} ⋄ u7←{⍺×⍣⍵⊢1} ⋄ u8←{+∘⍵⊢⍺} ⋄ u9←{sq∘-⍵}
      cs←'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9'
      ∪⍴¨2(400⌶)¨cs
 0 4 
      1(400⌶)cs
1 1 1 1 1 1 1 1 1
      4(400⌶)'c1'
Dump of bytecode:                                   
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000201 // 2 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E26 mov slot[0], Larg                  
  0005: 00002F46 cpy slot[1], Rarg                  
  0006: 00003808 derv 0x38 // ∘                     
  0007: 00000FA5 cpy PFUNCTION->LPFUN, slot[0]      
  0008: 00003811 tokoff 0038                        
  0009: 00004DE5 cpy PFUNCTION->RPFUN, 0x02 // +    
  000A: 00000084 eval caller                        
  000B: 00003B11 tokoff 003B                        
  000C: 00000003 ret                                
      ⍝ values and ⎕DR, or the same error, over a table of arguments
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(2 3)(1 2 3)(2 3⍴⍳6)(⍳0)(1.5 2)(,2)('ab')((1 2)(3 4))
      same←{l←⍺ ⋄ n←⍕⍵ ⋄ ∧/{(l(⍎'c',n)run2 ⍵)≡l(⍎'u',n)run2 ⍵}¨args}
      ∧/{2 same ⍵}¨⍳9
1
      ∧/{(2 3) same ⍵}¨⍳9
1
      ∧/{'a' same ⍵}¨⍳9
1
      ⍝ results, and errors placed as uncompiled
      (2 c1 3)((2 3⍴⍳6)c2 1)(c3 (1 2)((3 4)(5 6)))
5  2 3 1   1 2   3 4  5 6   
   5 6 4                    
      2 c4 1 2 3
 1 4 9  81  1 4 9 
      c5 3
81 3
      2 c6 3
81 9 4
      (2 c7 5)(2 c8 1 2)(c9 4)
32  3 4  16
      c1 3
VALUE ERROR
|      c1←{⍺∘+⍵} ⋄ c2←{⍵⌽⍤1⊢⍺} ⋄ c3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ c4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ c5←{(sq twice ⍵)(-twice ⍵)}
|          ∧
      u1 3
VALUE ERROR
|      u1←{⍺∘+⍵} ⋄ u2←{⍵⌽⍤1⊢⍺} ⋄ u3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ u4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ u5←{(sq twice ⍵)(-twice ⍵)}
|          ∧
      )RESET
      1 c2 'a'
DOMAIN ERROR
|      c1←{⍺∘+⍵} ⋄ c2←{⍵⌽⍤1⊢⍺} ⋄ c3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ c4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ c5←{(sq twice ⍵)(-twice ⍵)}
|                       ∧
      1 u2 'a'
DOMAIN ERROR
|      u1←{⍺∘+⍵} ⋄ u2←{⍵⌽⍤1⊢⍺} ⋄ u3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ u4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ u5←{(sq twice ⍵)(-twice ⍵)}
|                       ∧
      )RESET
      ⍝ a non-local operand or operator that has changed class is refused by the compiled code, at the name on the dfn's line
      ⎕EX'sq' ⋄ sq←2 ⋄ 1 c4 1 2
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: sq
|      c1←{⍺∘+⍵} ⋄ c2←{⍵⌽⍤1⊢⍺} ⋄ c3←{1≥≡⍵:⍵ ⋄ ∇¨⍵} ⋄ c4←{(sq¨⍵)(sq/⍵)(⍺∘sq ⍵)} ⋄ c5←{(sq twice ⍵)(-twice ⍵)}
|                                                                       ∧
      )RESET
      ⍝ a value operand that ends a strand is not compiled (a derived function taken as an operand in turn is: bcphrase.apl)
      dbl←{2×⍵} ⋄ f←{2∘dbl¨⍵} ⋄ g←{⍵ 2∘dbl ⍵}
      2(400⌶)'f'
       
      2(400⌶)'g'
16 0 0  Unsupported operator 
      ⍝ a monadic defined operator with a value operand, and a dyadic one with two functions, in a traditional function: compiled, its locals bound by name
      addop←{⍺⍺+⍵} ⋄ ⎕FX 'r←t x;n' 'n←3' 'r←(n addop x)(dbl th - x)(x dbl⍨n)'
t
      2(400⌶)'t'
      t 1 2
 4 5  ¯2 ¯4  2 4 
      (3(400⌶)'t')(t 1 2)
0   4 5  ¯2 ¯4  2 4  
      ⍝ the same calls in a dfn without named locals compile
      td←{(3 addop ⍵)(dbl th - ⍵)(⍵ dbl⍨3)}
      2(400⌶)'td'
      (1(400⌶)'td')(td 1 2)
1   4 5  ¯2 ¯4  2 4  
      ⍝ a dfn operator compiled by the report form runs compiled for function operands, and from its tokens for array operands
      ctw←{⍺⍺ ⍺⍺ ⍵} ⋄ cth←{⍺⍺ ⍵⍵ ⍵} ⋄ cea←{⍺⍺¨⍵} ⋄ crd←{⍺ ⍺⍺/⍵} ⋄ ccm←{⍺⍺∘⍵⍵ ⍵} ⋄ cpw←{(⍺⍺⍣⍵⍵)⍵}
      utw←{⍺⍺ ⍺⍺ ⍵} ⋄ uth←{⍺⍺ ⍵⍵ ⍵} ⋄ uea←{⍺⍺¨⍵} ⋄ urd←{⍺ ⍺⍺/⍵} ⋄ ucm←{⍺⍺∘⍵⍵ ⍵}
      2(400⌶)¨'ctw' 'cth' 'cea' 'crd' 'ccm'
                     
      1(400⌶)'ctw' 'cth' 'cea' 'crd' 'ccm'
1 1 1 1 1
      ⍝ a derived function in parentheses
      cpw←{(⍺⍺⍣⍵⍵)⍵} ⋄ upw←{(⍺⍺⍣⍵⍵)⍵}
      2(400⌶)'cpw'
       
      (+∘1 cpw{⍺>10}1)(+∘1 upw{⍺>10}1)
11 11
      ÷cpw{⍺=⍵}0
DOMAIN ERROR: Divide by zero
|      cpw←{(⍺⍺⍣⍵⍵)⍵} ⋄ upw←{(⍺⍺⍣⍵⍵)⍵}
|           ∧
      )RESET
      ÷upw{⍺=⍵}0
DOMAIN ERROR: Divide by zero
|      cpw←{(⍺⍺⍣⍵⍵)⍵} ⋄ upw←{(⍺⍺⍣⍵⍵)⍵}
|                            ∧
      )RESET
      ((-ctw 3)(-utw 3))((-cth|¯3 4)(-uth|¯3 4))((⌽cea'ab' 'cd')(⌽uea'ab' 'cd'))((2 +crd⍳4)(2 +urd⍳4))
 3 3   ¯3 ¯4  ¯3 ¯4     ba  dc    ba  dc     3 5 7  3 5 7  
      ((3 ctw 4)(3 utw 4))(({⍵×2}ctw 3)({⍵×2}utw 3))(((+/)ctw 1 2)((+/)utw 1 2))((-ccm|¯5)(-ucm|¯5))
  3 3 4  3 3 4   12 12  3 3  ¯5 ¯5 
      {⍵÷0}ctw 1
DOMAIN ERROR: Divide by zero
|      {⍵÷0}ctw 1
|        ∧
      )RESET
      ÷cea 1 0
DOMAIN ERROR: Divide by zero
|      ctw←{⍺⍺ ⍺⍺ ⍵} ⋄ cth←{⍺⍺ ⍵⍵ ⍵} ⋄ cea←{⍺⍺¨⍵} ⋄ crd←{⍺ ⍺⍺/⍵} ⋄ ccm←{⍺⍺∘⍵⍵ ⍵} ⋄ cpw←{(⍺⍺⍣⍵⍵)⍵}
|                                           ∧
      ÷uea 1 0
DOMAIN ERROR: Divide by zero
|      utw←{⍺⍺ ⍺⍺ ⍵} ⋄ uth←{⍺⍺ ⍵⍵ ⍵} ⋄ uea←{⍺⍺¨⍵} ⋄ urd←{⍺ ⍺⍺/⍵} ⋄ ucm←{⍺⍺∘⍵⍵ ⍵}
|                                           ∧
      )RESET
      ⍝ f∘B¨ with a constant B is the each of f with B enclosed; ~∘' '¨↓ is the idiom's function
      k1←{~∘' '¨↓⍵} ⋄ k2←{~∘' '¨⍵} ⋄ k3←{,∘'ab'¨⍵} ⋄ k4←{⍴∘1 2¨⍵}
      l1←{~∘' '¨↓⍵} ⋄ l2←{~∘' '¨⍵} ⋄ l3←{,∘'ab'¨⍵} ⋄ l4←{⍴∘1 2¨⍵}
      2(400⌶)¨'k1' 'k2' 'k3' 'k4'
                
      ∨/,'eval 0x11A // idiom 1a'⍷4(400⌶)'k1'
1
      run←{0::'E',⎕EN ⋄ r←⍺⍺ ⍵ ⋄ r(⎕DR r)}
      kargs←(2 3⍴'a b  c')(0 4⍴'')('a b' ' c ')(3 2⍴⍳6)(,'x')(1 2 3)(⍳0)(2 2 2⍴'ab ')
      ck←{(⍎'k',⍕⍵)run¨kargs}¨⍳4 ⋄ cl←{(⍎'l',⍕⍵)run¨kargs}¨⍳4
      ck≡¨cl
1 1 1 1
      (⊃ck)[1 4]
   ab  c   326    1 2  3 4  5 6   326 
      k1 2 3⍴'a b  c'
 ab  c 
