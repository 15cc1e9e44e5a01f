#! -q
#in a fresh directory
      ⍝ V[I]←X of an external variable writes only the blocks of the positions stored, and gives what the same store gives a variable of the workspace.
      'v' ⎕XT 'V'
      ⎕FX 'r←v Same e;W;f' 'V←W←v' '⍎e' 'f←e ⋄ ((f=''V'')/f)←''W'' ⋄ ⍎f' 'r←(V≡W)∧(⎕DR V)≡⎕DR W'
Same
      ⍝ A simple value: its elements written where they lie, of each element type; values the leaf's type does not hold (wider numbers, characters among numbers, items) make it a new value.
      E←'V[2]←0' 'V[3 1]←1 0' 'V[2 2]←0 1' 'V[⍬]←⍬' 'V[,1]←0' 'V[2]←0.5' 'V[1]←''a''' 'V[1]←⊂1 2'
      ⎕FX 'r←Types' 'r←(1 0 1 1 0 0 1 0 1 1)(⍳300)(¯5 300 70000)((2*40)+⍳3)(1.5 2.5 3.5)(1J2 3J4 5)''abcd'' ''⍳⍴∊⍺'''
Types
      ∧/Types∘.Same E
1 1 1 1 1 1 1 1
      (⊂⍳10) Same¨ 'V[3]←1E6' 'V[10 1]←¯7 7' 'V[5]←¯2'
1 1 1
      (⊂20⍴1 0 0) Same¨ 'V[8 9 16 17]←1' 'V[20 1]←0 1' 'V[⍳20]←0'
1 1 1
      ⍝ Far apart positions of a long vector each where it lies, nearby ones in one span.
      (⊂⍳200000) Same¨ 'V[1 200000 100000]←0 ¯1 ¯2' 'V[100000+⍳20]←0' 'V[3 2 3]←7 8 9'
1 1 1
      ⍝ Matrices: each axis indexed or elided.
      (⊂3 4⍴⍳12) Same¨ 'V[2;3]←0' 'V[;1]←9' 'V[1 3;2 4]←2 2⍴¯1 ¯2 ¯3 ¯4' 'V[;]←0'
1 1 1 1
      ⍝ A nested value: each position stored takes a new tree, a nested item too; a position given twice takes the last value.
      N←(1 2)'ab' (3 4⍴⍳12) (⊂'xy')
      (⊂N) Same¨ 'V[2]←⊂''xyz''' 'V[1 3]←5 6' 'V[4]←⊂(1 2)(⊂3 4)' 'V[2 2]←''pq''' 'V[⍳4]←0' 'V[,3]←⊂⍬' 'V[1]←⊂0⍴⊂''a'''
1 1 1 1 1 1 1
      (⊂N) Same¨ 'V[1 2 3 4]←1 2 3 4' 'V[1 2]←⊂1 ''b''' 'V[2]←⊂2 2⍴(1 2)''c'' (⊂''d'') 4'
1 1 1
      (⊂2 3⍴(1 2)'a' 'bc' 4 (5 6) 'd') Same¨ 'V[2;1 3]←⊂''q''' 'V[;2]←''x'' ''y''' 'V[1;]←⍳3'
1 1 1
      ⍝ Index origin 0, and V,←X of a nested vector: the new items' trees written, the old ones left where they are.
      ⎕IO←0 ⋄ (⊂N) Same¨ 'V[0]←⊂''zero''' 'V[3 0]←1 2' ⋄ ⎕IO←1
1 1
      (⊂N) Same¨ 'V,←⊂''new''' 'V,←5 6' 'V,←7' 'V,←⍳0' 'V⍪←⊂1 2' 'V,←(1 2)(3 4)'
1 1 1 1 1 1
      (⊂⍳5) Same¨ 'V,←6' 'V,←0.5' 'V,←⊂''ab'''
1 1 1
      (0⍴⊂1 2) Same 'V,←⊂3 4'
1
      ⍝ An empty nested value has no position to store at: its prototype stays.
      (⊂0⍴⊂1 2) Same¨ 'V[⍬]←⍬' 'V[⍬]←⊂''ab''' 'V[0⍴⊂⍬]←⍬'
1 1 1
      V←0⍴⊂1 2 ⋄ V[⍬]←⊂'ab' ⋄ ⊃V
0 0
      (2 2⍴(1 2)'c' 'd' 4) Same 'V,←⊂''e'''
1
      ⍝ Modified assignment at positions.
      (⊂N) Same¨ 'V[1]+←1' 'V[1 3]×←2' 'V[2]{⊂(⊃⍺),⊃⍵}←⊂''z'''
1 1 1
      (⊂⍳5) Same¨ 'V[2 4]-←1' 'V[5]×←0.5'
1 1
      ⍝ A position selected more than once takes f for each time.
      (⊂N) Same¨ 'V[1 1]×←2' 'V[2 2 2]{⊂⌽⊃⍺}←0' 'V[3 1 3]+←10 20 30' 'V[4 4]{⊂⍺,⍵}←⊂''z'''
1 1 1 1
      (⊂⍳5) Same¨ 'V[2 2]-←1' 'V[5 1 5]×←2 3 4'
1 1
      V←N ⋄ V[1 1]×←2 ⋄ V[1 2]
 4 8  ab 
      ⍝ The value of the assignment is X.
      V←N ⋄ r←V[2]←⊂'ab' 'c' ⋄ r ⋄ V
  ab c 
 1 2   ab c  1  2  3  4   xy  
|             5  6  7  8       
|             9 10 11 12       
      ⍝ A simple element is written in its leaf: the root stays; a value its type does not hold is a new leaf.  A nested position takes a new root.
      t←'v.VXV' ⎕NTIE 0
      root←{⊃⎕NREAD t 323 1 20}
      V←⍳1000 ⋄ r←root⍬ ⋄ V[500 1]←0 7 ⋄ r=root⍬
1
      V[2]←0.5 ⋄ r=root⍬
0
      V←N ⋄ r←root⍬ ⋄ V[2]←⊂'q' ⋄ r=root⍬
0
      ⍝ Stored items free the blocks they replace: rounds of stores take no more room once the first has run.
      V←W←1000⍴⊂'abc' (⍳5)
      ⎕FX 'r←Round k' 'V[k]←⊂''xyz'' ⋄ W[k]←⊂''xyz''' 'V[k]←⊂''abc'' (⍳5) ⋄ W[k]←⊂''abc'' (⍳5)' 'V[1+(⊃⌽k)|⍳10]←⍳10 ⋄ W[1+(⊃⌽k)|⍳10]←⍳10' 'r←⎕NSIZE t'
Round
      s←Round¨ 1 100 200 999 1000 1000 ⋄ (1↓s)=¯1↓s
1 1 1 1 1
      V≡W
1
      ⍝ Errors are the primitives', and leave the value as it was.
      V←N
      V[5]←1
INDEX ERROR
|      V[5]←1
|       ∧
      V[0]←1
INDEX ERROR
|      V[0]←1
|       ∧
      V[1;1]←0
RANK ERROR
|      V[1;1]←0
|       ∧
      V[1 2]←1 2 3
LENGTH ERROR
|      V[1 2]←1 2 3
|            ∧
      V[1.5]←0
DOMAIN ERROR
|      V[1.5]←0
|       ∧
      V[2]←⊂1 (⎕NS '')
DOMAIN ERROR: External variables do not support namespaces
|      V[2]←⊂1(⎕NS'')
|          ∧
      V,←⊂1 (⎕NS '')
DOMAIN ERROR: External variables do not support namespaces
|      V,←⊂1(⎕NS'')
|       ∧
      V≡N
1
      ⍝ A variable with no value.
      ⎕EX 'V' ⋄ ⎕NUNTIE t ⋄ '' ⎕XT 'E'
      E[1]←0
VALUE ERROR
|      E[1]←0
|       ∧
      E,←1
VALUE ERROR
|      E,←1
|       ∧
      ⍝ The file keeps what the stores wrote: tied again, saved and loaded.
      'v' ⎕XT 'V' ⋄ V←N ⋄ V[2 3]←'x' (⊂'yz') ⋄ V,←⊂1 2 ⋄ ⎕EX 'V'
      'v' ⎕XT 'V' ⋄ V
 1 2 x  yz    xy   1 2 
      V←⍳5 ⋄ V[3]←0
      )save xtstore
xtstore.vws saved TIME
      )clear
clear ws
      )load xtstore
DIR/xtstore.vws saved TIME
      V ⋄ V[4]←9 ⋄ V
1 2 0 4 5
1 2 0 9 5
      ⍝ A file tied by two variables: each sees the other's stores.
      ⎕EX 'V' ⋄ t←'v.VXV' ⎕NTIE 0 ⋄ 6 ⎕NREPLACE t 1 83 ⋄ ⎕NUNTIE t
      'v' ⎕XT 'A' ⋄ 'v' ⎕XT 'B'
      A[2] ⋄ B[2]←7 ⋄ A[2] ⋄ A
2
7
1 7 0 9 5
      B←(1 2)(3 4) ⋄ A[2] ⋄ B[2]←⊂'new' ⋄ A[2] ⋄ B,←⊂'more' ⋄ A ⋄ ≢A
 3 4 
 new 
 1 2  new  more 
3
