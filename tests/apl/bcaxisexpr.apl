#! -q
      ⍝ axes compiled: any one expression, on primitives that take one, on slash functions and on reductions and scans
      ⍝ each function runs from its tokens, then compiled, over a table of arguments: value and ⎕DR, or ⎕EN ⎕DM ⎕DMX.Message
      run←{0::⎕EN ⎕DM ⎕DMX.Message ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      args←(2 3⍴⍳6)(1 2 3)(2 2 2⍴⍳8)(5)((1 2)(3 4)(5 6))(0 3⍴0)(2 3⍴'abcdef')(1 0 1)(2 3⍴1.5)
      lefts←1 2 0 3 1.5 (1 2) 'x' (⍳0)
      same←{src←⍵ ⋄ f←⍎src ⋄ u←lefts∘.(f run)args ⋄ f←⍎src ⋄ r←2(400⌶)'f' ⋄ (1(400⌶)'f')∧∧/,u≡¨lefts∘.(f run)args}
      fns←'{+/[1+0]⍵}' '{k←⍺ ⋄ ⍵,[k]⍵}' '{⍵,[⍺+0]⍵}' '{⌽[⍺]⍵}' '{⌽[⍴⍴⍵]⍵}' '{⍺⌽[⎕IO]⍵}' '{+/[1]⍵}' '{+/[⍺]⍵}'
      fns,←'{+⌿[2]⍵}' '{×\[1]⍵}' '{+⍀[⍺]⍵}' '{2 1/[1]⍵}' '{1 0 1/[⍺]⍵}' '{⍺/[1]⍵}' '{⍺⌿[2]⍵}' '{1 0 1\[2]⍵}'
      fns,←'{⍺⍀[1]⍵}' '{,/[1]⍵}' '{⍪/[⍺]⍵}' '{⍺,[0.5+⍺-1]⍵}' '{⍵+[⍺]⍵}' '{(1 2)+[1+0]⍵}' '{⊂[⍺]⍵}' '{{⍺+⍵}/[1]⍵}'
      fns,←'{-/[⍺]⍵}' '{2+/[1]⍵}' '{⍺+/[2]⍵}' '{⍵↑[⍺-1]⍵}' '{x←⍵ ⋄ (1↑[⍺]x)←0 ⋄ x}' '{x←⍺ ⋄ x,[1]←⍵ ⋄ x}'
      same¨fns
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ a constant axis of a reduction is one constant of the code; a computed one is made when applied, after the right argument
      f←{+/[1]⍵} ⋄ 2(400⌶)'f'
      (+/'rawlst'⍷,4(400⌶)'f'),∨/'derv'⍷,4(400⌶)'f'
1 0
      f←{+/[⍺+0]⍵} ⋄ 2(400⌶)'f'
      ∨/'derv'⍷,4(400⌶)'f'
1
      ⎕FX 'r←x g y' 'r←x,[1+0]y'
g
      2(400⌶)'g'
      (1(400⌶)'g'),(⍳2)g 3 4
1 1 2 3 4
      ⍝ errors placed as uncompiled
      c←{+/[⍺]⍵} ⋄ u←{+/[⍺]⍵} ⋄ 2(400⌶)'c'
      3 c 2 3⍴⍳6
INDEX ERROR: Invalid axis
|      c←{+/[⍺]⍵} ⋄ u←{+/[⍺]⍵} ⋄ 2(400⌶)'c'
|         ∧
      )RESET
      3 u 2 3⍴⍳6
INDEX ERROR: Invalid axis
|      c←{+/[⍺]⍵} ⋄ u←{+/[⍺]⍵} ⋄ 2(400⌶)'c'
|                      ∧
      )RESET
      c←{⍺/[1+0]⍵} ⋄ u←{⍺/[1+0]⍵} ⋄ 2(400⌶)'c'
      2 1 1 c 2 3⍴⍳6
LENGTH ERROR
|      c←{⍺/[1+0]⍵} ⋄ u←{⍺/[1+0]⍵} ⋄ 2(400⌶)'c'
|          ∧
      )RESET
      2 1 1 u 2 3⍴⍳6
LENGTH ERROR
|      c←{⍺/[1+0]⍵} ⋄ u←{⍺/[1+0]⍵} ⋄ 2(400⌶)'c'
|                         ∧
      )RESET
      c←{⍵,[⍺]⍵} ⋄ u←{⍵,[⍺]⍵} ⋄ 2(400⌶)'c'
      1.5 c 2 3⍴⍳6
1 2 3
1 2 3
     
4 5 6
4 5 6
      )RESET
      1.5 u 2 3⍴⍳6
1 2 3
1 2 3
     
4 5 6
4 5 6
      )RESET
      ⍝ each, inner products, defined functions and parenthesised functions with an axis, and a computed axis of a modified assignment, are not compiled
      q1←{+¨[1]⍵} ⋄ q2←{{⍵}¨[1]⍵} ⋄ q3←{+.×[1]⍵} ⋄ q4←{(+/)[1]⍵} ⋄ q5←{x←⍵ ⋄ x,[⍺+0]←⍵ ⋄ x} ⋄ h←{⍵} ⋄ q6←{h[1]⍵}
      ⊃⍪/2(400⌶)¨'q1' 'q2' 'q3' 'q4' 'q5' 'q6'
16 0 0  Unsupported axis 
16 0 0  Unsupported axis 
16 0 0  Unsupported axis 
16 0 0  Unsupported axis 
16 0 0  Unsupported axis 
16 0 0  Unsupported axis 
