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
