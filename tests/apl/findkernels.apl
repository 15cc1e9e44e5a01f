#! -q
      ⍝ every position checked against a model: along each row, the pattern's
      ⍝ element k equal to the row's k places on, for every k
      model←{m←≢⍺ ⋄ n←⊃⌽⍴⍵ ⋄ m>n:0⍴⍨⍴⍵ ⋄ k←n↑(1+n-m)⍴1 ⋄ ⍺{k∧∧⌿(¯1+⍳m)⌽⍺∘.=⍵}⍤1⊢⍵}
      chk←{(⍺⍷⍵)≡⍺ model ⍵}
      model2←{a←⍺ ⋄ w←⍵ ⋄ {∧/((⍵-1)+⍴a)≤⍴w:a≡(⍴a)↑(⍵-1)↓w ⋄ 0}¨⍳⍴w}
      chk2←{(⍺⍷⍵)≡⍺ model2 ⍵}
      ⎕RL←7
      ⍝ pattern lengths about the 16-byte steps, the 32-element limit of the
      ⍝ first-and-last filter and the 64 bits of a boolean word
      ms←2 3 4 8 15 16 17 31 32 33 63 64 65
      ⍝ booleans: a text of ones and zeros, rows shorter and longer than a word
      B←1=?1000⍴2
      ∧/{((⍵↑100↓B)chk B)∧(⍵↑(?900)↓B)chk B}¨ms
1
      M←1=?7 130⍴2
      ∧/{(⍵↑5↓M[3;])chk M}¨2 3 9 63 64 65 100 126
1
      ∧/{(⍵↑5↓M[3;])chk 7 64⍴M}¨2 3 9 60 63 64
1
      ∧/{(⍵↑M[3;])chk 7 9⍴M}¨2 3 8 9
1
      ⍝ boolean patterns of rank 2 and 3, the rows of each searched in turn
      C←1=?4 70⍴2
      ∧/{(⍵↑1 4↓C)chk2 C}¨(2 2)(3 5)(2 64)(2 65)(1 3)
1
      D←1=?6 7 9⍴2
      ∧/{(⍵↑1 2 3↓D)chk2 D}¨(2 2)(1 3)(2 2 2)(1 1 3)
1
      ⍝ overlapping copies, all ones and all zeros
      ∧/{((⍵⍴1)chk 200⍴1)∧((⍵⍴0)chk 200⍴0)∧(⍵⍴1 0)chk 300⍴1 0}¨ms
1
      ⍝ no copy starts past the last place, whatever the text's length: the
      ⍝ bits after the text's end are not part of it
      ∧/{((1 0)chk(⍵⍴0),1)∧((1 0 0)chk(⍵⍴0),1 0)∧(0 0)chk ⍵⍴0}¨⍳140
1
      ⍝ texts about the 512 positions of a step, copies ending at the last bit,
      ⍝ and rows that cross steps
      ∧/{T←1=?⍵⍴2 ⋄ ∧/((⊂¯64↑T),(-2 3 8 9 17)↑¨⊂T)chk¨⊂T}¨510 511 512 513 575 576 577 1023 1024 1025 1100
1
      T←1=?1100⍴2
      ∧/,2 8 17 64∘.{(⍺↑⍵↓T)chk T}500 1000 1020
1
      R←1=?3 700⍴2
      ∧/{(⍵↑5↓R[2;])chk R}¨2 8 33 64
1
      1 1⍷1 1 1 1 0 1 1
1 1 1 0 0 1 0
      ⍝ a pattern of other integers against booleans: 0 and 1 are found, 2 never
      (0 1)⍷1 0 1 0 0 1
0 1 0 0 1 0
      (1 2)⍷1 0 1 0 0 1
0 0 0 0 0 0
      (1.0 0)⍷1 0 1 0
1 0 1 0
      ⍝ 1-, 2- and 4-byte characters over a small alphabet
      T1←'abt'[?1500⍴3]
      T2←'⍺⍵t'[?1500⍴3]
      T4←(⎕UCS 128512 128513 97)[?1500⍴3]
      ∧/{((⍵↑100↓T1)chk T1)∧((⍵↑(?1400)↓T1)chk T1)∧(⍵⍴'a')chk T1}¨ms
1
      ∧/{((⍵↑100↓T2)chk T2)∧(⍵↑(?1400)↓T2)chk T2}¨ms
1
      ∧/{((⍵↑100↓T4)chk T4)∧(⍵↑(?1400)↓T4)chk T4}¨ms
1
      ∧/{(⍵↑100↓T1)chk 30 100⍴T1}¨ms
1
      ⍝ mixed widths: the narrower side widened, the wider narrowed when it can be
      ∧/{((⍵↑100↓T1)chk 'x',T2)∧(('x',⍵↑100↓T1)chk T4)∧((⍵↑100↓⎕UCS ⎕UCS T1)chk T1)}¨ms
1
      ('a⍺'⍷'ba⍺a⍺')('a⍺'⍷'baaa')((⎕UCS 97 128512)⍷'ab')('ab'⍷(⎕UCS 128512),'ab')
 0 1 0 1 0  0 0 0 0  0 0  0 1 0 
      ⍝ integers of 1, 2, 4 and 8 bytes and integral floats
      ∧/{I←⍵×?1500⍴3 ⋄ ∧/{(⍵↑100↓I)chk I}¨ms}¨1 300 1E6 1E12 0.5
1
      ⍝ a pattern value the text's type cannot hold is never found
      (1 300)⍷1 44 1 ¯128 127
0 0 0 0 0
      (1 1E10)⍷1 5 1 7
0 0 0 0
      ⍝ empty pattern, empty text, pattern longer than the text, one element
      ''⍷'abc'
1 1 1
      'ab'⍷''

      ⍴'ab'⍷0 5⍴'ab'
0 5
      'abc'⍷'ab'
0 0
      (2↑1)⍷⍬

      (3⍴1)⍷1 1
0 0
      (,1)⍷1 0 1
1 0 1
      ⍝ the last possible place, and a match as long as the text
      'ab'⍷'xxab'
0 0 1 0
      (17⍴'ab')⍷17⍴'ab'
1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
      ⍸(64⍴1 0)⍷64⍴1 0
1
      ⍸(64⍴1 0)⍷65⍴1 0
1
      ⍸(64⍴1 0)⍷66⍴1 0
1 3
