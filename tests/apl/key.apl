#! -q
      ⍝ Counting: the groups in order of first occurrence
      'abracadabra'{≢⍵}⌸⍳11
5 2 2 1 1
      {≢⍵}⌸'mississippi'
1 4 4 2
      'abcab'{⍺,≢⍵}⌸⍳5
a 2
b 2
c 1
      'abcab'{⍺(≢⍵)}⌸⍳5
a 2
b 2
c 1
      (7 ¯3 7 7){⍺,≢⍵}⌸⍳4
 7 3
¯3 1
      (181⌶)(7 ¯3 7 7){⍺,≢⍵}⌸⍳4
323
      (¯1 5 ¯1){⍺(≢⍵)}⌸⍳3
¯1 2
 5 1
      (181⌶)(¯1 5 ¯1){⍺(≢⍵)}⌸⍳3
323
      (300 ¯1 300){⍺,≢⍵}⌸⍳3
300 2
 ¯1 1
      (181⌶)(300 ¯1 300){⍺,≢⍵}⌸⍳3
323
      0 1 1 0 1{≢⍵}⌸⍳5
2 3
      {≢⍵}⌸1 1 1
3
      {≢⍵}⌸1 0
1 1
      {⍺,≢⍵}⌸0 1 1 0 1
0 2
1 3
      'abab'{⍺,≢⍵}⌸4⍴0
a 2
b 2
      (3 2⍴'abcdab'){⍺,≢⍵}⌸⍳3
ab 2
cd 1
      (3 2⍴'abcdab'){⍺(≢⍵)}⌸⍳3
 ab  2
 cd  1
      {≢⍵}⌸2 8⍴1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0
2
      {≢⍵}⌸3 0⍴0
3
      ⍴{≢⍵}⌸⍬
0
      (181⌶){≢⍵}⌸⍬
323
      ⍴{⍺,≢⍵}⌸⍬
0
      ⍝ Recognised forms count without forming the groups (int32, not squeezed)
      (181⌶)'abab'{≢⍵}⌸⍳4
323
      (181⌶)'abab'{≢⍵ ⋄ 0}⌸⍳4
323
      (181⌶)'abab'(⊢∘≢)⌸⍳4
323
      (181⌶)'abab'{(≢⍵)}⌸⍳4
83
      'abab'{≢⍵ ⋄ 0}⌸⍳4
2 2
      'abab'{(≢⍵)}⌸⍳4
2 2
      'abab'{⍺,(≢⍵)}⌸⍳4
a 2
b 2
      'abab'{x←⍵ ⋄ ≢x}⌸⍳4
2 2
      ⍝ Statements of other tokens run as written
      'ab'{⌿,≢⍵}⌸1 2
SYNTAX ERROR: The function requires a left argument
|      'ab'{⌿,≢⍵}⌸1 2
|           ∧
      'ab'{⍵/⍵}⌸1 2
1 0
2 2
      ⍝ Keys numbered through their self-index: wide integers, nested keys,
      ⍝ rows of floats, a single key (whose index-of is boolean in origin 0)
      {≢⍵}⌸70000 80000 70000
2 1
      ⎕IO←0 ⋄ ({⊂⍵}⌸70000 80000 70000)≡(0 2)(,1) ⋄ ⎕IO←1
1
      {≢⍵}⌸,70000
1
      ⎕IO←0 ⋄ {≢⍵}⌸,70000 ⋄ ({⊂⍵}⌸,70000)≡,⊂,0 ⋄ ⎕IO←1
1
1
      {≢⍵}⌸'ab' 'c' 'ab' 'c' 'd'
2 2 1
      ⎕CT←0 ⋄ (3 2⍴0.5 1 1.5 2 0.5 1){≢⍵}⌸⍳3 ⋄ ⎕CT←1E¯14
2 1
      'abcab'{+/⍵}⌸5 2⍴⍳10
 3 15
 7 19
11  0
      ⍝ Keys whose cells hold no elements all match: one group on every path
      k←4 0⍴0
      ({⍺ ⍵}⌸k)≡1 2⍴(0⍴0)(1 2 3 4)
1
      ({⊂⍵}⌸k)≡,⊂1 2 3 4
1
      (k{⊂⍵}⌸10 20 30 40)≡,⊂10 20 30 40
1
      ({≢⍵}⌸k),({≢∪⍵}⌸k),(k{+⌿⍵}⌸⍳4),k{≢∪⍵}⌸1 2 1 3
4 4 10 3
      k{⍺(+⌿⍵)}⌸4 2⍴⍳8
   16 20 
      ⍴¨(⊣⌸k)({⍺ ⍵}⌸3 0⍴'')({⍺ ⍵}⌸4 0 2⍴'a')({⍺ ⍵}⌸4 0⍴⊂1 2)
 1 0  1 2  1 2  1 2 
      ⍝ an error in the operand ends key and the session goes on
      {÷0}⌸k
DOMAIN ERROR: Divide by zero
|      {÷0}⌸k
|       ∧
      k{÷0}⌸⍳4
DOMAIN ERROR: Divide by zero
|      k{÷0}⌸⍳4
|        ∧
      +/⍳4
10
      ⍝ Errors
      {≢⍵}⌸5
RANK ERROR
|      {≢⍵}⌸5
|         ∧
      5{≢⍵}⌸⍳1
RANK ERROR
|      5{≢⍵}⌸⍳1
|          ∧
      (2 3⍴0){≢⍵}⌸⍳3
LENGTH ERROR
|      (2 3⍴0){≢⍵}⌸⍳3
|                ∧
      (2 3⍴0)⊣⌸⍳3
LENGTH ERROR
|      (2 3⍴0)⊣⌸⍳3
|             ∧
      ⍬{≢⍵}⌸⍬

      ⍴⍬{⍺⍵}⌸⍬
0 2
      ⍝ Unique
      'abcab'⊣⌸⍳5
abc
      ⊣⌸'abcab'
abc
      'abcab'{⍺}⌸⍳5
abc
      (3 2⍴'abcdab')⊣⌸⍳3
ab
cd
      ⍝ Index groups
      ({⊂⍵}⌸'xyxxz')≡(1 3 4)(,2)(,5)
1
      ({⊂⍵}⌸'abcab')≡(1 4)(2 5)(,3)
1
      ⎕IO←0 ⋄ ({⊂⍵}⌸'abcab')≡(0 3)(1 4)(,2) ⋄ ⎕IO←1
1
      ({⊂⍵}⌸1 0 1)≡(1 3)(,2)
1
      ({⊂⍵}⌸0 1 1)≡(,1)(2 3)
1
      ({⊂⍵}⌸1 1 1)≡,⊂1 2 3
1
      ({⊂⍵}⌸2.5 1 2.5)≡(1 3)(,2)
1
      ({⊂⍵}⌸3 3⍴'abcxyzabc')≡(1 3)(,2)
1
      ⍴{⊂⍵}⌸⍬
0
      ('abca'{⍺⍵}⌸⍳4)≡3 2⍴'a'(1 4)'b'(,2)'c'(,3)
1
      ('abca'{⊂⍵}⌸10 20 30 40)≡(10 40)(,20)(,30)
1
      ⎕ML←3 ⋄ ('abca'{⊂⍵}⌸10 20 30 40)≡(10 40)(,20)(,30) ⋄ ⎕ML←1
1
      ('abca'(⊢∘⊂)⌸10 20 30 40)≡(10 40)(,20)(,30)
1
      ⍝ Distinct counts
      'abab'{≢∪⍵}⌸1 2 1 1
1 2
      'abab'{⍺,≢∪⍵}⌸1 2 1 1
a 1
b 2
      (¯1 300 ¯1){⍺,≢∪⍵}⌸5 5 6
 ¯1 2
300 1
      (181⌶)(¯1 300 ¯1){⍺,≢∪⍵}⌸5 5 6
323
      (100000 7 100000){⍺(≢∪⍵)}⌸1.5 2 2.5
100000 2
     7 1
      {≢∪⍵}⌸'abab'
2 2
      ⍴⍬{⍺,≢∪⍵}⌸⍬
0 2
      (3 2⍴'abcdab'){⍺,≢∪⍵}⌸1 1 2
ab 2
cd 1
      ⍝ Reductions
      'abcab'{+/⍵}⌸1 2 3 4 5
5 7 3
      'abcab'(⊢∘(+/))⌸1 2 3 4 5
5 7 3
      'abcab'{⍺,+/⍵}⌸1 2 3 4 5
a 5
b 7
c 3
      'abcab'{⍺(+/⍵)}⌸1 2 3 4 5
a 5
b 7
c 3
      'abab'{⌊/⍵}⌸¯3 5 ¯8 2
¯8 2
      (181⌶)'abab'{⌊/⍵}⌸¯3 5 ¯8 2
83
      'aab'{⌈/⍵}⌸¯5 ¯7 ¯9
¯5 ¯9
      (181⌶)'aab'{⌈/⍵}⌸¯5 ¯7 ¯9
83
      'aab'{⌊/⍵}⌸1.5 2.5 3
1.5 3
      (3 2⍴1 2 3 4 1 2){+⌿⍵}⌸3 2⍴10 20 30 40 50 60
60 80
30 40
      (3 2⍴1 2 3 4 1 2)(⊢∘(+⌿))⌸3 2⍴10 20 30 40 50 60
60 80
30 40
      'aba'{+/⍵}⌸3 2⍴10 20 30 40 50 60
30 110
70   0
      'aba'{+⌿⍵}⌸3 2⍴10 20 30 40 50 60
60 80
30 40
      'aba'{≠/⍵}⌸1 1 1
0 1
      'aba'{=/⍵}⌸0 1 0
1 1
      'aba'{∧/⍵}⌸1 0 1
1 0
      'ab'{=/⍵}⌸1 0
1 0
      'aba'{∨⌿⍵}⌸3 3⍴1 0 0 0 1 0 0 0 1
1 0 1
0 1 0
      'aba'{+⌿⍵}⌸3 8⍴1 0 1
1 1 2 1 1 2 1 1
1 1 0 1 1 0 1 1
      1 0 1{+/⍵}⌸5 6 7
12 6
      0 0 0{+/⍵}⌸5 6 7
18
      'aa'{+/⍵}⌸1E308 1E308
DOMAIN ERROR
|      'aa'{+/⍵}⌸1E308 1E308
|              ∧
      'aa'{⌈/⍵}⌸1E308 1E308
1E308
      'abab'{-/⍵}⌸1 2 3 4
¯2 ¯2
      'abab'(⊢∘({⍵}/))⌸1 2 3 4
3 4
      'abab'(⊢∘⊣)⌸1 2 3 4
1 3
2 4
      {+/⍵}⌸1 2 1
4 2
      ⍝ Tolerance
      k←1J1+0 1.2E¯14 2.4E¯14 ⋄ k{≢⍵}⌸⍳3
2 1
      k←1+0 0.6E¯14 1.2E¯14 ⋄ k{≢⍵}⌸⍳3
2 1
      k←1+0.6E¯14 0 1.2E¯14 ⋄ k{≢⍵}⌸⍳3
3
      k←1+0 0.6E¯14 1.2E¯14 ⋄ ⎕CT←0 ⋄ k{≢⍵}⌸⍳3 ⋄ ⎕CT←1E¯14
1 1 1
      (3 1⍴1 1.000000000000001 2){≢⍵}⌸⍳3
2 1
      ⍝ Operands that are not functions
      a←2 ⋄ 'ab'a⌸1 2
SYNTAX ERROR
|      a←2 ⋄ 'ab'a⌸1 2
|                 ∧
      ⍝ the operand sees the locals of the function that applies key, in both valences
      lv←1 ⋄ ⎕FX 'z←keylocal;lv' 'lv←5' 'z←(1 2 1{lv}⌸1 1 2)(1 1 2{⍺,lv}⌸''abc'')'
keylocal
      keylocal
 5 5  1 5 
|      2 5 
      lv
1
