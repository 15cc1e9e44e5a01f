#! -q
      ⍝ +\ ×\ ⌈\ ⌊\ run a piece of 4096 elements at a time: int32 sums that overflow go on in float64
      ⍝ from there (at a piece's first and last element, and back into range), products start again
      X←(4095⍴0),2147483647 1
      (¯2↑+\X),⎕DR +\X
2147483647 2147483648 645
      X←(4094⍴0),2147483647 1 1
      (¯3↑+\X),⎕DR +\X
2147483647 2147483648 2147483649 645
      +\2147483647 1 ¯5
2147483647 2147483648 2147483643
      +\¯2147483648 ¯1
¯2147483648 ¯2147483649
      ⎕DR¨(+\2147483647 ¯1)(+\¯2147483648 1)
323 323
      ⍝ integer products are narrowed as float64 ones were; a restart keeps the sign of a float64 zero
      ⎕DR¨(×\1 1 0 1)(×\1 2 3)(×\200 200)(×\¯2 2 2 2 2 2 2)(×\70000 70000)(×\2 ¯3 0 5)
11 83 323 83 645 83
      ×\2 2⍴0 ¯1 100000 100000
     0 0E0 
100000 1E10
      (11 ⎕DR ×\2 2⍴0 ¯1 100000 100000)[;57 121]
0 1
0 0
      ×⍀2 2⍴0 100000 ¯1 100000
0 1E5 
0 1E10
      (11 ⎕DR ,×⍀2 2⍴0 100000 ¯1 100000)[57 121 185 249]
0 0 1 0
      X←(4095⍴1),65536 65536
      (¯2↑×\X),⎕DR ×\X
65536 4294967296 645
      X←10000⍴¯1 1 1
      (+/×\X),⎕DR ×\X
¯2 83
      X←(5000⍴1),0 1
      (¯3↑×\X),⎕DR ×\X
1 0 0 11
      X←5000⍴1 2,30⍴1
      (¯1↑×\X),⎕DR ×\X
1.826877047E47 645
      ⍝ a float64 sum or product that leaves the finite numbers is DOMAIN ERROR, also in one column
      ⍝ of many, and after the infinity has become NaN
      +\1E308 1E308
DOMAIN ERROR
|      +\1E308 1E308
|      ∧
      +\2 2⍴1 2 1E308 1E308
DOMAIN ERROR
|      +\2 2⍴1 2 1E308 1E308
|      ∧
      ×⍀3 3⍴1 1E200 1 1 1E200 1 1 1 1
DOMAIN ERROR
|      ×⍀3 3⍴1 1E200 1 1 1E200 1 1 1 1
|      ∧
      ×⍀3 1⍴1E200 1E200 0
DOMAIN ERROR
|      ×⍀3 1⍴1E200 1E200 0
|      ∧
      ×\1E200 1E200 0
DOMAIN ERROR
|      ×\1E200 1E200 0
|      ∧
      +\1E308 1E308 ¯1E308
DOMAIN ERROR
|      +\1E308 1E308 ¯1E308
|      ∧
      ⌈\1.5 ¯2 3.25 1
1.5 1.5 3.25 3.25
      ⌊⍀3 2⍴1.5 ¯2 3.25 1 0 5
1.5 ¯2
1.5 ¯2
0   ¯2
      ⍝ many pieces, along the last and the first axis
      X←¯3000+7×⍳9000 ⋄ Y←X×¯1*⍳9000
      (+/⌈\Y),(+/⌊\Y),(⎕DR ⌈\Y),⎕DR ⌊\Y
259065433 ¯259053461 323 323
      (+/+\Y),⎕DR +\Y
13500000 163
      M←3 5000⍴Y
      (+/,+\M),(+/,+⍀M),(+/,⌈⍀M),(+/,⌊\M),⎕DR +⍀M
¯51000000 105000 171552500 ¯426546461 323
      (+\[1]M)≡+⍀M
1
      M←5000 3⍴70000,14999⍴1 ¯1 1
      (+/,×⍀M),⎕DR ×⍀M
350005000 323
      ⍝ empty, one element, boolean, mixed and nested arguments
      +\⍬

      ⍴×\0 3⍴0
0 3
      ⍴+⍀3 0⍴0
3 0
      ×\,70000
70000
      ⎕DR ×\,70000
323
      +\1 0 1 1
1 1 2 3
      ×\1 1 0 1
1 1 0 0
      +\1 2.5 3
1 3.5 6.5
      ×\2 0.5 ¯4
2 1 ¯4
      ⌈\1 2.5 ¯3
1 2.5 2.5
      ×\(1 2)(3 4)
 1 2  3 8 
      +\'a' 1
DOMAIN ERROR
|      +\'a' 1
|      ∧
