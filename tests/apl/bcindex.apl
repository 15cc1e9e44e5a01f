#! -q
      ⍝ bracket indexing: one axis and several, elided axes, computed indices, an indexed value indexed again, a choose index, a global
      glob←'xyz'
      ⎕FX 'r←ix x;m;v' 'm←3 4⍴⍳12' 'v←10×⍳5' 'r←(v[x])(m[2;])(m[;x])(m[1 3;2 4])(v[v⍳20 30])((m[2;])[3])(''abc''[2])(m[x;x])(v[])(m[⊂2 3])(glob[x])'
ix
      a←ix 2 3
      ⍴2(400⌶)'ix'
0 4
      a
 20 30  5 6 7 8   2  3   2  4  20 30  7 b  6  7  10 20 30 40 50  7  yz 
|                  6  7  10 12             10 11                        
|                 10 11                                                 
      3(400⌶)'ix'
0
      a≡ix 2 3
1
      ⍝ the indices are read before the value indexed, the last axis first
      ⎕FX 'r←ord x;m;i' 'm←2 3⍴⍳6' 'i←1' 'r←m[i;i←2]' 'r←r,i'
ord
      ord 0
5 2
      ⍴2(400⌶)'ord'
0 4
      ord 0
5 2
      ⍝ errors of indexing stop the function at the bracket
      ⎕FX 'r←bad x;v' 'v←⍳3' 'r←v[x]'
bad
      ⍴2(400⌶)'bad'
0 4
      bad 4
INDEX ERROR
bad[2] r←v[x]
|          ∧
      )SI
bad[2]*
      x←2
      →⎕LC
2
      )RESET
      ⍝ an axis of a function is no index
      ⎕FX 'r←axf x' 'r←⌽[1]x'
axf
      2(400⌶)'axf'
      (1(400⌶)'axf')(axf 2 2⍴⍳4)
1  3 4 
   1 2 
      ⍝ multiple assignment: the items of the value in turn; one value for all; the value of the assignment itself
      ⎕FX 'r←ma x;a;b;c' '(a b c)←x' 'r←c b a'
ma
      ⎕FX 'r←mc x;a;b' 'r←(a b)←x' 'r←r,a,b'
mc
      md←{(a b)←⍵ ⋄ a-b}
      ⍴¨2(400⌶)¨'ma' 'mc' 'md'
 0 4  0 4  0 4 
      u←(ma 1 2 3)(ma 5)(mc 1 2)(md 7 2)(ma (1 2)(3 4)'x')(ma ,⊂'ab')
      u
 3 2 1  5 5 5  1 2 1 2  5  x 3 4  1 2    ab  ab  ab  
      3(400⌶)'ma' 'mc' 'md'
0 0 0
      u≡(ma 1 2 3)(ma 5)(mc 1 2)(md 7 2)(ma (1 2)(3 4)'x')(ma ,⊂'ab')
1
      ⍴2(400⌶)'ma'
0 4
      ma 1 2
LENGTH ERROR
ma[1] (a b c)←x
|             ∧
      )RESET
      ma 2 2⍴1
RANK ERROR
ma[1] (a b c)←x
|             ∧
      )RESET
      ⎕FX 'r←mn x;a' '(a x)←x' 'r←a+x'
mn
      2(400⌶)'mn'
      ⎕FX 'r←mg x;a' '(a glob)←x' 'r←a'
mg
      2(400⌶)'mg'
16 1 0  Non-local assignment 
      ⎕FX 'r←mp x;a;b' '(a (b))←x' 'r←a'
mp
      2(400⌶)'mp'
2 1 0  Invalid assignment 
