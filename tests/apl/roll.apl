#! -q
      ⎕IO←1
      ⎕RL←42 1 ⋄ r←?6 6 6 ⋄ r
3 3 1
      ⎕RL←42 1 ⋄ r≡?6 6 6
1
      ⎕RL←7 0 ⋄ a←?10⍴1000 ⋄ ⎕RL←7 0 ⋄ a≡?10⍴1000
1
      ⎕RL←7 1 ⋄ a←?10⍴1000 ⋄ ⎕RL←7 1 ⋄ a≡?10⍴1000
1
      ?¯1
DOMAIN ERROR: Roll right argument must consist of non-negative integer(s)
|      ?¯1
|      ∧
      ?2.5
DOMAIN ERROR: Roll right argument must consist of non-negative integer(s)
|      ?2.5
|      ∧
      ?1 1 1
1 1 1
      ⎕RL←2 0 ⋄ ?1000
1
      ⎕RL
33614 0
      ⎕RL←16807 0 ⋄ ?1000
132
      ⎕RL
282475249 0
      ⎕RL←2147483647 0
DOMAIN ERROR: Invalid seed value
|      ⎕RL←2147483647 0
|         ∧
      ⎕RL←2147483646 0
      ⎕RL
2147483646 0
      ⎕RL←7 3
DOMAIN ERROR: Invalid random number generator selected
|      ⎕RL←7 3
|         ∧
      ⎕RL
2147483646 0
      ⎕RL←0 2
DOMAIN ERROR: Invalid seed value
|      ⎕RL←0 2
|         ∧
      ⎕RL
2147483646 0
      ⎕RL←⍬ 2
      ⎕RL≡⍬ 2
1
      a←?10⍴1000000 ⋄ ⎕RL←⍬ 2 ⋄ a≡?10⍴1000000
0
      ⎕RL←⍬ 1 ⋄ a←?10⍴1000000 ⋄ ⎕RL←⍬ 1 ⋄ a≡?10⍴1000000
0
      ⎕RL←0 1 ⋄ a←?10⍴1000000 ⋄ ⎕RL←0 1 ⋄ a≡?10⍴1000000
0
      ⎕RL←0 0 ⋄ a←?10⍴1000000 ⋄ ⎕RL←0 0 ⋄ a≡?10⍴1000000
0
      ⎕RL←0 1 ⋄ ⍴⊃⎕RL
625
      ⎕RL←2 2⍴1
RANK ERROR: Invalid seed value
|      ⎕RL←2 2⍴1
|         ∧
      ⎕RL←1 2 3
LENGTH ERROR: Invalid seed value
|      ⎕RL←1 2 3
|         ∧
      ⎕RL←¯5
DOMAIN ERROR: Invalid seed value
|      ⎕RL←¯5
|         ∧
      ⎕RL←¯1 1
DOMAIN ERROR: Invalid seed value
|      ⎕RL←¯1 1
|         ∧
      ⎕RL←(314,624⍴0) 1
DOMAIN ERROR: Invalid seed value
|      ⎕RL←(314,624⍴0)1
|         ∧
      ⎕RL←16807 0 ⋄ ?2147483648
DOMAIN ERROR: The selected random number generator does not produce a sufficient range of values
|      ⎕RL←16807 0 ⋄ ?2147483648
|                    ∧
      ⎕RL←16807 1 ⋄ ?0 5
0.1279318855 3
      ⎕RL←16807 0 ⋄ ?0 5
0.1315377881 4
      ⎕IO←0 ⋄ ?1 1 1
0 0 0
      ⎕RL←5 0 ⋄ ?2 2 2 2 2 2 2 2 2 2
0 1 1 0 1 0 0 0 0 1
      ?3 ¯1
DOMAIN ERROR: Roll right argument must consist of non-negative integer(s)
|      ?3 ¯1
|      ∧
      ?1.5 2.5
DOMAIN ERROR: Roll right argument must consist of non-negative integer(s)
|      ?1.5 2.5
|      ∧
      ?'a'
DOMAIN ERROR
|      ?'a'
|      ∧
