#! -q
      f←+
      2 f 3
5
      f 4
4
      g←f
      1 g 2
3
      h←⌽[1]
      h 2 2⍴⍳4
3 4
1 2
      v←1
      v←+
SYNTAX ERROR: Can't change nameclass on assignment
|      v←+
|       ∧
      v
1
      f←1
SYNTAX ERROR: Can't change nameclass on assignment
|      f←1
|       ∧
      f←- ⋄ f 3
¯3
      (A B)←+
SYNTAX ERROR
|      (A B)←+
|          ∧
      1 (+)
SYNTAX ERROR: Missing right argument
|      1(+)
|       ∧
      1 2(-)
SYNTAX ERROR: Missing right argument
|      1 2(-)
|         ∧
      ¨1 2
SYNTAX ERROR
|      ¨1 2
|      ∧
      ∘/1
SYNTAX ERROR
|      ∘/1
|       ∧
      +.∘1
SYNTAX ERROR
|      +.∘1
|        ∧
      /1 2
SYNTAX ERROR: The function requires a left argument
|      /1 2
|      ∧
      1 0 1/1 2 3
1 3
      (⌽[1])2 2⍴⍳4
3 4
1 2
