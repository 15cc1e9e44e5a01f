#! -q
      x←5?5 ⋄ x[⍋x]
1 2 3 4 5
      ⍴0?0
0
      ⍴0?5
0
      (1 2)?5
LENGTH ERROR
|      (1 2)?5
|           ∧
      1?5.5
DOMAIN ERROR
|      1?5.5
|       ∧
      ¯2?9
DOMAIN ERROR: Deal left argument must be non-negative
|      ¯2?9
|        ∧
      2?¯9
DOMAIN ERROR: Deal right argument must be non-negative
|      2?¯9
|       ∧
      ¯1?¯5
DOMAIN ERROR: Deal right argument must be non-negative
|      ¯1?¯5
|        ∧
      3?2
DOMAIN ERROR: Deal right argument must be greater than or equal to the left argument
|      3?2
|       ∧
      1?'a'
DOMAIN ERROR
|      1?'a'
|       ∧
      ⍴3?3000000000
3
      ⎕IO←0
      x←5?5 ⋄ x[⍋x]
0 1 2 3 4
      x←200?1000 ⋄ s←x[⍋x] ⋄ ((1↓s)>¯1↓s)≡199⍴1
1
      ((⊃s)≥0),(⊃⌽s)<1000
1 1
      ⎕IO←1
      x←200?1000 ⋄ s←x[⍋x] ⋄ ((1↓s)>¯1↓s)≡199⍴1
1
      ((⊃s)≥1),(⊃⌽s)≤1000
1 1
      ⎕RL←7 1 ⋄ a←100?100 ⋄ ⎕RL←7 1 ⋄ a≡100?100
1
      ⎕RL←7 1 ⋄ a←5?1000 ⋄ ⎕RL←7 1 ⋄ a≡5?1000
1
      ⎕RL←7 0 ⋄ a←5?1000 ⋄ b←5?1000 ⋄ ⎕RL←7 0 ⋄ (a,b)≡?10⍴1000
1
      ⎕RL←7 0 ⋄ a←5?1000 ⋄ ⎕RL←7 0 ⋄ a≡5?1000
1
