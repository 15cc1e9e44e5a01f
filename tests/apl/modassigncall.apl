#! -q
      ⍝ a modifying function runs as a call of its own through the session's
      ⍝ executor: it may wait for another thread, which runs meanwhile
      serve←{⍺∇⍵⊣(⎕TGET ⍺)⎕TPUT ⍵}
      srv←8 serve&7
      wt←{r←3 ⎕TPUT 8 ⋄ r←⎕TGET 7 ⋄ ⍺×⍵}
      x←5 ⋄ x wt←2 ⋄ x
10
      y←1 2 3 ⋄ y[2 3]wt←10 ⋄ y
1 20 30
      y[1 1]wt←2 ⋄ y
4 20 30
      (2↑y)wt←10 ⋄ y
40 200 30
      (a b)←1 2 ⋄ (a b)wt←3 ⋄ a b
3 6
      x wt¨←1 2 ⋄ x
10 20
      ⍝ the expression's value is B, given only when taken
      z←x wt←3 ⋄ z x
3  30 60 
      ⎕←x wt←1
1
      x
30 60
      ⍝ a function's error suspends it; resumed with a result, the assignment goes on
      ⎕FX 'r←a tf b' 'r←a÷b'
tf
      x←6 ⋄ x tf←0
DOMAIN ERROR: Divide by zero
tf[1] r←a÷b
|         ∧
      )SI
·   {}[0]
&1
tf[1]*
      r←7 ⋄ →0
      )SI
·   {}[0]
&1
      x
7
      m←2 2⍴⍳4 ⋄ m[;2]tf←2 0
DOMAIN ERROR: Divide by zero
tf[1] r←a÷b
|         ∧
      r←10 20 ⋄ →0
      m
1 10
3 20
      ⍝ a function without a result
      ⎕FX 'a nr b' 'a+b'
nr
      x nr←1
8
VALUE ERROR: No result was provided when the context expected one
|      x nr←1
|        ∧
      x
7
      ⎕TKILL srv
      ⍝ a primitive that goes on in APL code of its own (encode, interval index, execute,
      ⍝ index-of on major cells, unique of mixed items) hands the assignment over in the same
      ⍝ way: the name takes the result, nothing is shown, the value is B
      v←2 ⋄ v⊤←3 0 1 ⋄ v
1 0 1
      v←'ab' ⋄ v⍸←'b' ⋄ v
2
      v←1 0⍴1.5 ⋄ v⍳←⍬ ⋄ v
1
      v←3 3⍴⍳9 ⋄ v⍳←1 3⍴4 5 6 ⋄ v
2
      ns←⎕NS'' ⋄ ns.x←5 ⋄ ns⍎←'x+1' ⋄ ns
6
      v←1 'x' ⋄ v∪←2 3.5 'x' ⋄ v
1 x 2 3.5
      v←2 ⋄ z←v⊤←3 0 1 ⋄ z v
 3 0 1  1 0 1 
      v←10 2 3 ⋄ v[1]⊤←5 ⋄ v
5 2 3
      (a b)←2 10 ⋄ (a b)⊤←5 ⋄ a b
1 5
      {v←⍵ ⋄ v⍸←1 ⋄ v}0 2 4
1
      ⍝ its error is the primitive's, the name keeps its value, nothing is left behind
      v←'ab' ⋄ v⊥←'b'
DOMAIN ERROR
|      v←'ab' ⋄ v⊥←'b'
|                ∧
      v
ab
      v←1 ⋄ v⍎←''
VALUE ERROR: No result was provided when the context expected one
|      v←1 ⋄ v⍎←''
|             ∧
      v←⍬ ⋄ v⍎←'1÷0'
DOMAIN ERROR
|      v←⍬ ⋄ v⍎←'1÷0'
|             ∧
      v

      ⎕FX 'r←h x' ':Trap 11' 'x⊥←''b'' ⋄ r←x' ':Else' 'r←''trapped''' ':EndTrap'
h
      h 'ab'
trapped
      )SI
      'after'
after
