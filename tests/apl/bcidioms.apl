#! -q
      ⍝ a dfn that is an idiom, inside a compiled function or dfn, runs as the idiom's own function; each compiled copy against the same text uncompiled
      c1←{1+{⍵[⍋⍵]}⍵} ⋄ c2←{{⍵[⍒⍵]}⍵} ⋄ c3←{{⍵[⍋⍵;]}⍵} ⋄ c4←{{⍵[⍒⍵;]}⍵} ⋄ c5←{{(⊂⍋⍵)⌷⍵}⍵} ⋄ c6←{{(⊂⍒⍵)⌷⍵}⍵}
      u1←{1+{⍵[⍋⍵]}⍵} ⋄ u2←{{⍵[⍒⍵]}⍵} ⋄ u3←{{⍵[⍋⍵;]}⍵} ⋄ u4←{{⍵[⍒⍵;]}⍵} ⋄ u5←{{(⊂⍋⍵)⌷⍵}⍵} ⋄ u6←{{(⊂⍒⍵)⌷⍵}⍵}
      c7←{x←{(∨\' '≠⍵)/⍵}⍵ ⋄ ⌽x} ⋄ c8←{{(+/∧\' '=⍵)↓⍵}⍵} ⋄ c9←{{(+/∨\' '≠⌽⍵)↑¨↓⍵}⍵}
      u7←{x←{(∨\' '≠⍵)/⍵}⍵ ⋄ ⌽x} ⋄ u8←{{(+/∧\' '=⍵)↓⍵}⍵} ⋄ u9←{{(+/∨\' '≠⌽⍵)↑¨↓⍵}⍵}
      d1←{⍺{(↓⍺)⍳↓⍵}⍵} ⋄ d2←{⍺{⍺⍵}⍵} ⋄ d3←{⍺{⍺}⍵} ⋄ d4←{⍺{⍵}⍵} ⋄ d5←{{0}⍵} ⋄ d6←{⍺{0}⍵}
      e1←{⍺{(↓⍺)⍳↓⍵}⍵} ⋄ e2←{⍺{⍺⍵}⍵} ⋄ e3←{⍺{⍺}⍵} ⋄ e4←{⍺{⍵}⍵} ⋄ e5←{{0}⍵} ⋄ e6←{⍺{0}⍵}
      ⎕FX 'r←t1 x' 'r←{⍵[⍋⍵]}x'
t1
      ⎕FX 'r←t2 x' 'r←{⍵[⍋⍵]}x'
t2
      cs←'t1' 'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9' 'd1' 'd2' 'd3' 'd4' 'd5' 'd6'
      ∪⍴¨2(400⌶)¨cs
 0 4 
      1(400⌶)cs
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      4(400⌶)'c1'
Dump of bytecode:                                   
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000301 // 3 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E26 mov slot[0], Larg                  
  0005: 00002F46 cpy slot[1], Rarg                  
  0006: 00012B24 eval 0x12B // idiom 2b             
  0007: 00003B11 tokoff 003B                        
  0008: 00004E66 mov slot[2], Rslt                  
  0009: 00003125 cpy Larg, lst[1]                   
  000A: 00004E45 mov Rarg, slot[2]                  
  000B: 00000224 eval 0x02 // +                     
  000C: 00003A11 tokoff 003A                        
  000D: 00000003 ret                                
      ⍝ sorts of vectors and matrices of several types, trims of texts
      args←(3 1 2)(5 3⍴⍳7)(4 2⍴'dcba')(⍳0)(2.5 ¯1 0)(3 2⍴0 1)('b' 'a' 'c')(0 3⍴0)
      ∧/{((c1 ⍵)≡u1 ⍵)∧(⎕DR c1 ⍵)≡⎕DR u1 ⍵}¨args[1 4 5]
1
      ∧/{(c2 ⍵)≡u2 ⍵}¨args[1 4 5]
1
      ∧/{((c3 ⍵)≡u3 ⍵)∧(c4 ⍵)≡u4 ⍵}¨args[2 3 6 8]
1
      ∧/{((c5 ⍵)≡u5 ⍵)∧(c6 ⍵)≡u6 ⍵}¨args
1
      texts←'  ab c  ' '' '   ' 'x' (3 4⍴'  a b  cd  e')
      ∧/{((c7 ⍵)≡u7 ⍵)∧(c8 ⍵)≡u8 ⍵}¨4↑texts
1
      (c9 5⊃texts)≡u9 5⊃texts
1
      c9 5⊃texts
   a  b  c  d  e 
      ⍝ the dyadic ones, and {⍺} {⍵} {⍺⍵} {0}
      m←3 2⍴'abcdef' ⋄ n←2 2⍴'cdxy'
      (m d1 n)≡m e1 n
1
      m d1 n
2 4
      (1 d2 2)≡1 e2 2
1
      (1 d3 2),(1 d4 2),(d5 7),1 d6 2
1 2 0 0
      ((e3/1 2),e4/1 2)≡(d3/1 2),d4/1 2
1
      ⍝ errors are placed as the tokens place them
      c1 2 2⍴1
RANK ERROR
|      c1←{1+{⍵[⍋⍵]}⍵} ⋄ c2←{{⍵[⍒⍵]}⍵} ⋄ c3←{{⍵[⍋⍵;]}⍵} ⋄ c4←{{⍵[⍒⍵;]}⍵} ⋄ c5←{{(⊂⍋⍵)⌷⍵}⍵} ⋄ c6←{{(⊂⍒⍵)⌷⍵}⍵}
|            ∧
      u1 2 2⍴1
RANK ERROR
|      u1←{1+{⍵[⍋⍵]}⍵} ⋄ u2←{{⍵[⍒⍵]}⍵} ⋄ u3←{{⍵[⍋⍵;]}⍵} ⋄ u4←{{⍵[⍒⍵;]}⍵} ⋄ u5←{{(⊂⍋⍵)⌷⍵}⍵} ⋄ u6←{{(⊂⍒⍵)⌷⍵}⍵}
|            ∧
      d3 5
VALUE ERROR
|      d1←{⍺{(↓⍺)⍳↓⍵}⍵} ⋄ d2←{⍺{⍺ ⍵}⍵} ⋄ d3←{⍺{⍺}⍵} ⋄ d4←{⍺{⍵}⍵} ⋄ d5←{{0}⍵} ⋄ d6←{⍺{0}⍵}
|                                            ∧
      e3 5
VALUE ERROR
|      e1←{⍺{(↓⍺)⍳↓⍵}⍵} ⋄ e2←{⍺{⍺ ⍵}⍵} ⋄ e3←{⍺{⍺}⍵} ⋄ e4←{⍺{⍵}⍵} ⋄ e5←{{0}⍵} ⋄ e6←{⍺{0}⍵}
|                                            ∧
      1 d1 2 3⍴1
RANK ERROR
|      d1←{⍺{(↓⍺)⍳↓⍵}⍵} ⋄ d2←{⍺{⍺ ⍵}⍵} ⋄ d3←{⍺{⍺}⍵} ⋄ d4←{⍺{⍵}⍵} ⋄ d5←{{0}⍵} ⋄ d6←{⍺{0}⍵}
|           ∧
      1 e1 2 3⍴1
RANK ERROR
|      e1←{⍺{(↓⍺)⍳↓⍵}⍵} ⋄ e2←{⍺{⍺ ⍵}⍵} ⋄ e3←{⍺{⍺}⍵} ⋄ e4←{⍺{⍵}⍵} ⋄ e5←{{0}⍵} ⋄ e6←{⍺{0}⍵}
|           ∧
      t1 3 1 2
1 2 3
      t1 2 2⍴1
RANK ERROR
t1[1] r←{⍵[⍋⍵]}x
|        ∧
      )SI
t1[1]*
      )RESET
      t2 2 2⍴1
RANK ERROR
t2[1] r←{⍵[⍋⍵]}x
|        ∧
      )SI
t2[1]*
      )RESET
      ⍝ chains of primitives that are idioms, the reductions and eaches that are, run as the idiom's function in compiled code; each compiled copy against the same text uncompiled
      src←'{⍴⍴⍵}' '{≢⍴⍵}' '{⊃⌽⍵}' '{↑⌽⍵}' '{⊃⌽,⍵}' '{↑⌽,⍵}' '{0=⍴⍴⍵}' '{0=⍴⍵}' '{0=≡⍵}' '{↓⍉↑⍵}' '{↓⍉⊃⍵}' '{1=≡,⍵}' '{1=≡⍵}' '{0∊⍴⍵}'
      src,←'{~0∊⍴⍵}' '{*○⍵}' '{0=⊃⍴⍵}' '{0≠⊃⍴⍵}' '{⌊0.5+⍵}' '{,/⍵}' '{⍪/⍵}' '{⊣/⍵}' '{⊢/⍵}' '{⊣⌿⍵}' '{⊢⌿⍵}' '{2,/⍵}' '{2⊣/⍵}' '{0=⍴(⍴⍵)}' '{1+⌊0.5+⍵×2}'
      src,←'{{0}¨⍵}' '{⊃∘⍴¨⍵}' '{↑∘⍴¨⍵}' '{1 ⊃∘⍴¨⍵}' '{(⍳2){0}¨⍵}'
      src,←'{+/∧\⍵}' '{∧\'' ''=⍵}' '{+/∧\'' ''=⍵}' '{⊃¨⊂⍵}' '{a←⍵ ⋄ a/⍳a}' '{a←⍵ ⋄ a/⍳⍴a}' '{2+/∧\⍵}' '{⍵/⍳⍴⍵}'
      cn←{'c',⍕⍵}¨⍳≢src ⋄ un←{'u',⍕⍵}¨⍳≢src
      ⍎¨cn,¨'←',¨src ⋄ ⍎¨un,¨'←',¨src
      ∪⍴¨2(400⌶)¨cn
 0 4 
      ∧/1(400⌶)↑cn
1
      4(400⌶)'c7'
Dump of bytecode:                                   
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000201 // 2 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E26 mov slot[0], Larg                  
  0005: 00002F46 cpy slot[1], Rarg                  
  0006: 00011024 eval 0x110 // idiom 10             
  0007: 00003A11 tokoff 003A                        
  0008: 00000003 ret                                
      ⍝ all but two (⊃¨⊂ without a left argument, +/∧\ with one) run an idiom
      ({~∨/'// idiom'⍷,4(400⌶)⍵}¨cn)/src
 {⊃¨⊂⍵}  {2+/∧\⍵} 
      run←{0::'E',⎕EN ⋄ r←⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(3 1 2)(1 1 0 1)(1 0 1)(3 40⍴'  ab')(2 3⍴'  a b ')(1 3⍴0 1 1)(2 3⍴⍳6)(2 2 2⍴⍳8)5 ⍬(0 3⍴0)((1 2)(3 4)(5 6))'abc'(1.25 2.5 ¯0.5)(⊂2 2⍴⍳4)(2 2⍴(1 2)(3 4))('ab' 'cd')
      same←{c←⍎'c',⍕⍵ ⋄ u←⍎'u',⍕⍵ ⋄ ∧/{(c run ⍵)≡u run ⍵}¨args}
      (~same¨⍳≢src)/src

      ⎕ML←3
      (~same¨⍳≢src)/src

      ⎕ML←1
      ⍝ A⊃¨⊂B, dyadic as its idiom is, runs as the idiom's function too
      dc←{⍺⊃¨⊂⍵} ⋄ du←{⍺⊃¨⊂⍵}
      ⍴2(400⌶)'dc'
0 4
      4(400⌶)'dc'
Dump of bytecode:                                   
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000201 // 2 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E26 mov slot[0], Larg                  
  0005: 00002E46 mov slot[1], Rarg                  
  0006: 00000F25 cpy Larg, slot[0]                  
  0007: 00003811 tokoff 0038                        
  0008: 00002F45 cpy Rarg, slot[1]                  
  0009: 00010324 eval 0x103 // idiom 03             
  000A: 00003A11 tokoff 003A                        
  000B: 00000003 ret                                
      run2←{0::'E',⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      pairs←((3 1)'abc')(⍬(1 2 3))(2 'abc')(((1 2)(2 1))(2 2⍴⍳4))(4 'abc')((1 2)((1 2)(3 4)5))((,2)(1.5 2.5 3))((1 1)(⊂'ab'))((2 1)(1 0 1))
      {((⊃⍵)(dc run2)2⊃⍵)≡(⊃⍵)(du run2)2⊃⍵}¨pairs
1 1 1 1 1 1 1 1 1
      ⎕IO←0
      {((⊃⍵)(dc run2)1⊃⍵)≡(⊃⍵)(du run2)1⊃⍵}¨pairs
1 1 1 1 1 1 1 1 1
      ⎕IO←1
      ⍬ dc 1 2 3

      4 dc 'abc'
INDEX ERROR
|      dc←{⍺⊃¨⊂⍵} ⋄ du←{⍺⊃¨⊂⍵}
|           ∧
      4 du 'abc'
INDEX ERROR
|      dc←{⍺⊃¨⊂⍵} ⋄ du←{⍺⊃¨⊂⍵}
|                        ∧
      ⍝ errors are placed as the tokens place them
      c19 'a'
DOMAIN ERROR
|      c19←{⌊0.5+⍵}
|           ∧
      u19 'a'
DOMAIN ERROR
|      u19←{⌊0.5+⍵}
|           ∧
      c22 ⍬
DOMAIN ERROR
|      c22←{⊣/⍵}
|           ∧
      u22 ⍬
DOMAIN ERROR
|      u22←{⊣/⍵}
|           ∧
      c16 'a'
DOMAIN ERROR
|      c16←{*○⍵}
|           ∧
      u16 'a'
DOMAIN ERROR
|      u16←{*○⍵}
|           ∧
