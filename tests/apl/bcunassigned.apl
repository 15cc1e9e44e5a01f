#! -q
      ⍝ a compiled read of a local that may be unassigned fails as the tokens do: VALUE ERROR naming it, placed at it
      ⍝ each function runs from its tokens, then compiled: (compiled) (same ⎕EN ⎕DM ⎕DMX.Message, or value) (⎕EN or 0)
      run←{0::⎕EN ⎕DM ⎕DMX.Message ⋄ 0 (⍎⍵) ''}
      same←{n←⎕FX ⍺ ⋄ u←run ⍵ ⋄ n←⎕FX ⍺ ⋄ r←2(400⌶)n ⋄ (1(400⌶)n),(u≡run ⍵),(⊃u)}
      ⍝ copies, arguments, strands, indexing, modified and indexed assignment
      fns←⊂'r←f x;y' 'r←y'
      fns,←⊂'r←f x;y' 'r←1+y'
      fns,←⊂'r←f x;y' 'r←y+1'
      fns,←⊂'r←f x;y' 'r←x y'
      fns,←⊂'r←f x;y;z' 'z←y z' 'r←1'
      fns,←⊂'r←f x;y' 'r←y[1]'
      fns,←⊂'r←f x;y' 'r←x[y]'
      fns,←⊂'r←f x;y' 'r←(2 2⍴x)[1;y]'
      fns,←⊂'r←f x;y' 'r←(x,1)[y;]'
      fns,←⊂'r←f x;y;z' 'r←y+z'
      fns,←⊂'r←f x;y' 'r←⍴y'
      fns,←⊂'r←f x;y' 'r←+/y'
      fns,←⊂'r←f x;y' 'r←{⍵+1}y'
      fns,←⊂'r←f x;y' 'r←y∘+ 1'
      fns,←⊂'r←f x;y' 'r←x+[y]x'
      fns,←⊂'r←f x;y' 'y' 'r←1'
      fns,←⊂'r←f x;y;a;b' '(a b)←y' 'r←a'
      fns,←⊂'r←f x;y' 'y+←1' 'r←y'
      fns,←⊂'r←f x;y' 'y+.×←5' 'r←y'
      fns,←⊂'r←f x;y' 'y[1]←5' 'r←y'
      fns,←⊂'r←f x;y' 'y[1]+←5' 'r←y'
      fns,←⊂'r←f x;y' '(2↑y)←x' 'r←y'
      fns,←⊂'r←f x;y' '(1↑y)+.×←x' 'r←y'
      fns,←⊂'r←f x;y' 'r←y⊣y←x'
      fns,←⊂'r←{l} f x' 'r←l+x'
      {⍵ same 'f 1'}¨fns
 1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6
|        1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6  1 1 6
|        1 1 6  1 1 6  1 1 0  1 1 6 
      (⊃⌽fns) same '3 f 2'
1 1 0
      ⍝ assigned on some paths only: structures and branches
      fns←⊂'r←f x;y' ':If x>5' 'y←1' ':EndIf' 'r←y'
      fns,←⊂'r←f x;y' ':If x>5' 'y←1' ':Else' 'y←2' ':EndIf' 'r←y'
      fns,←⊂'r←f x;y;i' ':For i :In ⍳x' 'y←i' ':EndFor' 'r←y'
      fns,←⊂'r←f x;y' ':While y<3' 'y←4' ':EndWhile' 'r←1'
      fns,←⊂'r←f x;y' ':Repeat' 'y←x' ':Until 1' 'r←y'
      fns,←⊂'r←f x;y' ':Repeat' ':If x>5' ':Continue' ':EndIf' 'y←1' ':Until 1' 'r←y'
      fns,←⊂'r←f x;y' ':Select x' ':Case 1' 'y←1' ':Case 2' 'r←y' ':Else' 'y←2' ':EndSelect' 'r←y'
      fns,←⊂'r←f x;y' '→(x>5)/L' 'y←1' 'L:r←y'
      fns,←⊂'r←f x;y' ':If x>5' ':GoTo 5' ':EndIf' 'y←1' 'r←y'
      fns,←⊂'r←f x;g' ':If x>5' 'g←{⍵+1}' ':EndIf' 'r←g x'
      fns,←⊂'r←f x;y' 'r←0' ':For y :In y' ':EndFor'
      ⍉↑{⍵ same 'f 1'}¨fns
1 1 1 1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1 1 1 1
6 0 0 6 0 0 0 0 0 6 6
      ⍉↑{⍵ same 'f 2'}¨fns
1 1 1 1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1 1 1 1
6 0 0 6 0 0 6 0 0 6 6
      ⍉↑{⍵ same 'f 9'}¨fns
1 1 1 1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1 1 1 1
0 0 0 6 0 6 0 6 6 0 6
      ⍝ the session shows the compiled error as the uncompiled one
      ⎕FX 'r←f x;y;z' 'r←x (y+1) z'
f
      2(400⌶)'f'
      f 1
VALUE ERROR: Undefined name: z
f[1] r←x(y+1)z
|             ∧
      )RESET
      ⎕FX 'r←f x;y' 'y,←x' 'r←y'
f
      2(400⌶)'f'
      f 1
VALUE ERROR: Undefined name: y
f[1] y,←x
|      ∧
      )RESET
      ⍝ a dfn name assigned only by a statement that may not run (after a guard, by ⍺←) is non-local where it is read: not compiled
      d←'{⍵:y←1 ⋄ y}' '{⍺←y←2 ⋄ y}' '{⍵:y←1 ⋄ y[1]←2 ⋄ y}' '{⍵:y←1 ⋄ (1↑y)←2 ⋄ y}' '{y←⍵ ⋄ ⍵:y ⋄ y}' '{⍵:y←1 ⋄ y←2 ⋄ y}'
      {f←⍎⍵ ⋄ ⍬⍴⍴2(400⌶)'f'}¨d
1 1 2 2 0 0
      y←7 ⋄ {f←⍎⍵ ⋄ f 0}¨d[1 2 5 6]
7 2 0 2
      ⍝ a local surely assigned where it is read is not checked: only ⍳, the loop and the sum place errors
      ⎕FX 'r←f n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'
f
      2(400⌶)'f'
      (+/'tokoff'⍷,4(400⌶)'f'),f 4
3 10
