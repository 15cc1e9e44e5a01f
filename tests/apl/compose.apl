#! -q
      (2∘+)5
7
      2(2∘+)5
SYNTAX ERROR: The function does not take a left argument
|      2(2∘+)5
|       ∧
      (×∘-)5
¯1
      2(×∘-)5
¯10
      ⊢∘- 5
¯5
      2 ⊢∘- 5
¯5
      (-∘2)5
3
      2(-∘2)5
SYNTAX ERROR: The function does not take a left argument
|      2(-∘2)5
|       ∧
      (1 2∘,)3
1 2 3
      (-⍨)3
0
      2(-⍨)5
3
      ({⍵×2}∘{⍵+1})3
8
      2({⍺,⍵}∘{⍵+1})3
2 4
      2({⍺-⍵}⍨)5
3
      ({⍺,⍵}⍨)1 2
1 2 1 2
      (1∘2)3
SYNTAX ERROR
|      (1∘2)3
|      ∧
      ('cab'∘⍋)3 3⍴'abcbcacab'
3 1 2
      ('cab'∘⍒)3 3⍴'abcbcacab'
2 1 3
      g←'cab'∘⍋
      g 'abcabc'
3 6 1 4 2 5
      g 'bca'
2 3 1
      ('cab'∘{⍺⍋⍵})'abcabc'
3 6 1 4 2 5
      ('cab'∘⍒)'abcabc'
2 5 1 4 3 6
      'x'g'abc'
SYNTAX ERROR: The function does not take a left argument
|      'x'g'abc'
|         ∧
      2('cab'∘⍋)'abc'
SYNTAX ERROR: The function does not take a left argument
|      2('cab'∘⍋)'abc'
|       ∧
      g 1 2 3
DOMAIN ERROR
|      g 1 2 3
|      ∧
      (1 2 3∘⍋)'abc'
DOMAIN ERROR
|      (1 2 3∘⍋)'abc'
|      ∧
      h←'⍺⍵ab'∘⍋
      h 'ba⍵⍺'
4 3 2 1
      h 'abab'
1 3 2 4
      h 'zab'
2 3 1
      d←'⍺⍵ab'∘⍒
      d 'ab⍺z'
4 2 1 3
      ⎕IO←0
      g 'bca'
1 2 0
      h 'zab'
1 2 0
