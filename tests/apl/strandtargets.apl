#! -q
      ⍝ names assigned together without parentheses: new names, names with values
      a b←1 2
      a
1
      b
2
      a b←'xy' (3 4)
      a
xy
      b
3 4
      ⍝ one item goes to every name; a length or rank that differs is refused, nothing set
      x y←⊂1 2
      x
1 2
      y
1 2
      a b←1 2 3
LENGTH ERROR
|      a b←1 2 3
|         ∧
      a b←2 2⍴1
RANK ERROR
|      a b←2 2⍴1
|         ∧
      a
xy
      ⍝ the value goes on to the left; a modified assignment modifies every name
      z←(u v←10 20) ⋄ z u v
 10 20  10 20
      u v+←1 ⋄ u v
11 21
      g←{⍺×⍵} ⋄ u v g←2 ⋄ u v
22 42
      ⍝ left of the names a function or a value ends them: it takes the value
      f←{⍵×100}
      f p←3
300
      p
3
      ⍴q r←1 2
2
      2 q←5
SYNTAX ERROR
|      2 q←5
|         ∧
      ⍝ numbers left of a function stay values
      1 2 3(+,-)4
5 6 7 ¯3 ¯2 ¯1
      ⍝ in a dfn the names are its locals; a function left of them ends them
      a←b←c←'global'
      {a b c←⍵ ⋄ a+b+c}1 2 3
6
      a b c
 global  global  global 
      {f a←⍵ ⋄ a}4
400
      a
global
      ⍝ a name already local, and a nested dfn's own
      {a←⍵ ⋄ a b←a+1 ⋄ r←{a b←⍵×10 ⋄ a}a b ⋄ a b r}1 2
2 3 20
      ⍝ in a traditional function
      ⎕FX 'r←span w;n;from;to;via' 'n from to via←w' 'r←n,from,to,via'
span
      span 1 2 3 4
1 2 3 4
      span 1 2 3
LENGTH ERROR
span[1] n from to via←w
|                     ∧
      )RESET
      ⍝ the names of :For are as they were
      ⎕FX 'r←pairs w;i;j' 'r←⍬' ':For i j :In w' 'r,←i×j' ':EndFor'
pairs
      pairs (1 2)(3 4)
2 12
      ⍝ the bytecode compiler: a dfn's names it cannot class without a class service are left to the tokens
      400⌶5
0
      g←{a b c←⍵ ⋄ a+b+c}
      1(400⌶)'g'
0
      g 1 2 3
6
      2(400⌶)'g'
      1(400⌶)'g'
1
      g 1 2 3
6
      g 1 2
LENGTH ERROR
|      g←{a b c←⍵ ⋄ a+b+c}
|              ∧
      )RESET
      ⍝ a function left of the names ends them in the compiled code too
      d←{f s←⍵ ⋄ s}
      2(400⌶)'d'
      d 4
400
      ⍝ a name that is a function outside the dfn but a local where others are assigned is not compiled
      m←{x←1 ⋄ x f←2 ⋄ x}
      2(400⌶)'m'
16 0 0  Name used both locally and non-locally 
      m 0
200
      ⍝ a local of the dfn that holds a value is a target where it stands
      m←{f←0 ⋄ x←1 ⋄ x f←2 ⋄ x f}
      2(400⌶)'m'
      m 0
2 2
      ⍝ a traditional function's locals are compiled as it is fixed
      ⎕FX 'r←span w;n;from;to;via' 'n from to via←w' 'r←n,from,to,via'
span
      1(400⌶)'span'
1
      span 5 6 7 8
5 6 7 8
      400⌶0
5
