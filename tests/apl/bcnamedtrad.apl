#! -q
      ⍝ a traditional function's local given a dfn by name←{...}: the dfn goes into the local's slot where the statement runs
      ⎕FX 'r←t1 x;f' 'f←{⍵+1}' 'r←f x'
t1
      ⎕FX 'r←u1 x;f' 'f←{⍵+1}' 'r←f x'
u1
      ⎕FX 'r←t2 x;f;g' 'f←{⍺×⍵}' 'g←{⍵-1}' 'r←(2 f x),(g f/x),g¨x'
t2
      ⎕FX 'r←u2 x;f;g' 'f←{⍺×⍵}' 'g←{⍵-1}' 'r←(2 f x),(g f/x),g¨x'
u2
      ⎕FX 'r←t3 x;f' ':If 2<≢x' 'f←{-⍵}' ':Else' 'f←{⍵×10}' ':EndIf' 'r←f x'
t3
      ⎕FX 'r←u3 x;f' ':If 2<≢x' 'f←{-⍵}' ':Else' 'f←{⍵×10}' ':EndIf' 'r←f x'
u3
      ⎕FX 'r←t4 x;f' '→(2<≢x)/L' 'f←{⍵+1}' 'L:r←f x'
t4
      ⎕FX 'r←u4 x;f' '→(2<≢x)/L' 'f←{⍵+1}' 'L:r←f x'
u4
      ⎕FX 'r←t6 x;f' 'f←{⍵+1}' 'r←f x' 'f←{÷⍵}' 'r,←f x'
t6
      ⎕FX 'r←u6 x;f' 'f←{⍵+1}' 'r←f x' 'f←{÷⍵}' 'r,←f x'
u6
      ⎕FX 'r←t8 x;f' 'f←{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}' 'r←f¨x'
t8
      ⎕FX 'r←u8 x;f' 'f←{⍵≤0:0 ⋄ ⍵+∇ ⍵-1}' 'r←f¨x'
u8
      ⎕FX 'r←t9 x;f' 'f←{⍺←1 ⋄ ⍺÷⍵}' 'r←(f x),2 f x'
t9
      ⎕FX 'r←u9 x;f' 'f←{⍺←1 ⋄ ⍺÷⍵}' 'r←(f x),2 f x'
u9
      ⎕FX 'r←t10 x;f;i' 'r←⍬' ':For i :In ⍳2' 'f←{⍵×2}' 'r,←(f⍣2)x' ':EndFor'
t10
      ⎕FX 'r←u10 x;f;i' 'r←⍬' ':For i :In ⍳2' 'f←{⍵×2}' 'r,←(f⍣2)x' ':EndFor'
u10
      ts←{'t',⍕⍵}¨1 2 3 4 6 8 9 10
      us←{'u',1↓⍵}¨ts
      {⍴2(400⌶)⍵}¨ts
 0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4 
      1(400⌶)ts
1 1 1 1 1 1 1 1
      1(400⌶)us
0 0 0 0 0 0 0 0
      run1←{0::'E',⎕EN ⋄ r←⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(2 3)(1 2 3)(2 3⍴⍳6)(⍳0)(1.5 2)(,2)('ab')((1 2)(3 4))(⊂1 2)(0.5)(3)
      same←{n←⍵ ⋄ ∧/{((⍎'t',n)run1 ⍵)≡(⍎'u',n)run1 ⍵}¨args}
      same¨1↓¨ts
1 1 1 1 1 1 1 1
      (t1 1 2)(t2 3 4)(t3 1 2 3)(t4 1 2)(t6 2)(t8 3 4)(t9 2 4)(t10 2)
 2 3  6 8 11 2 3  ¯1 ¯2 ¯3  2 3  3 0.5  6 10  0.5 0.25 1 0.5  8 8 
      ⍝ errors stop the function on its line; the local shows the dfn it holds
      t6 0
DOMAIN ERROR: Divide by zero
t6[3] f←{÷⍵}
|         ∧
      )SI
t6[4]*
      f 4
0.25
      ⎕NR 'f'
 {÷⍵} 
      )RESET
      u6 0
DOMAIN ERROR: Divide by zero
u6[3] f←{÷⍵}
|         ∧
      )SI
u6[4]*
      f 4
0.25
      )RESET
      ⍝ a local used as a value before it is given a dfn, and the result, are not compiled
      ⎕FX 'r←t5 x;f;i' 'r←⍬' ':For i :In ⍳x' 'r,←f i' 'f←{⍵×⍵}' ':EndFor'
t5
      ⎕FX 'r←t11 x;f' 'f←3' 'f←{⍵+1}' 'r←f x'
t11
      ⎕FX 'r←t12 x' 'r←{⍵+1}'
t12
      2(400⌶)'t5'
2 4 0  Attempt to change nameclass on assignment 
      2(400⌶)'t11'
2 2 0  Attempt to change nameclass on assignment 
      t11 1
SYNTAX ERROR: Can't change nameclass on assignment
t11[2] f←{⍵+1}
|        ∧
      )RESET
      1(400⌶)'t12'
0
      
