#! -q
      ⍝ one kind of name per item: variable, functions, operators, namespace, undefined, bad
      v←1 2 ⋄ ⎕FX 'r←tf x' 'r←x' ⋄ ⎕FX 'r←(f top) x' 'r←f x' ⋄ df←{⍵} ⋄ dop←{⍺⍺ ⍵} ⋄ der←+/ ⋄ prim←+ ⋄ ns←⎕NS ''
tf
top
      ⎕NC 'v' 'tf' 'top' 'df' 'dop' 'der' 'prim' 'ns' 'undef' '1x' 'a+b' '⎕IO' '⎕NOPE' ''
2.1 3.1 4.1 3.2 4.2 3.3 3.3 9.1 0 ¯1 ¯1 ¯1 ¯1 ¯1
      ⎕NC ⊂'⎕IO'
¯1
      ⍝ a simple argument gives the class digit, one name per row
      ⎕NC 'v'
2
      ⍴⎕NC 'A'
1
      ⎕NC 'A'
0
      ⎕NC 'a+b'
¯1
      ⎕NC '1A'
¯1
      ⎕NC '⎕IO'
¯1
      ⎕NC 'ns'
9
      ⎕NC 3 3⍴'ABC'
0 0 0
      ⎕NC 3 4⍴'v   tf  df  '
2 3 3
      ⎕NC 2 3 2⍴'ab'
RANK ERROR
|      ⎕NC 2 3 2⍴'ab'
|      ∧
      ⎕NC ⊂2 2⍴'ab'
RANK ERROR
|      ⎕NC⊂2 2⍴'ab'
|      ∧
      ⎕NC 1 2
DOMAIN ERROR
|      ⎕NC 1 2
|      ∧
      ⎕NC 'v' 1
DOMAIN ERROR
|      ⎕NC'v' 1
|      ∧
      ⍝ names in spaces
      'ns.in' ⎕NS ''
      ns.x←5
      ⎕NC 'ns.in' 'ns.x' 'ns.y' 'q.r' 'v.w' '#.v' '#.ns.x'
9.1 2.1 0 0 0 2.1 2.1
      ⍝ a namespace assigned to a name, and its members
      nv←⎕NS '' ⋄ nv.a←1 ⋄ nv.f←{⍵}
      ⎕NC 'nv' 'nv.a' 'nv.f' 'nv.b'
9.1 2.1 3.2 0
      'nv.sub' ⎕NS ''
      nv.a
1
      ⍝ the special names of dfns: ⍺ is 0 in a monadic call, ¯1 outside any dfn
      {⎕NC '⍺'}0
0
      ⎕NC '⍺'
¯1
      ⎕NC '⍵'
¯1
      {⎕NC '⍵'}0
2
      1{⎕NC ,¨'⍺⍵∇'}'x'
2.1 2.1 3.2
      (⊢{⍵⍵ ⍺⍺ ⎕NC '⍺⍺' '⍵⍵' '∇∇'}⊢)0
3.3 3.3 4.2
      (+{⍺⍺ ⎕NC '⍺⍺' '⍵⍵' '∇∇'})0
3.3 0 4.2
      {⎕NC '∇∇'}0
0
      {⎕NC '#' '##' '.' '..'}0
¯1 ¯1 ¯1 ¯1
      ⍝ a function's own call does not see a calling dfn's ⍵
      ⎕FX 'r←look' 'r←⎕NC ''⍵'''
look
      {look}0
¯1
      ⍝ ⎕EX: 1 for a name now undefined, 0 for a label, a special name or a bad name
      x←1 ⋄ y←2
      ⎕EX 'x'
      ⎕NC 'x'
0
      ⎕EX 'UNDEF'
      ⎕EX '⍵'
      ⎕EX 'a+b'
      ⎕EX 2 4⍴'y   tf  '
      ⎕NC 'y' 'tf'
0 0
      ⎕FX 'r←lab' 'here:r←⎕EX ''here''' 'r←r,here'
lab
      lab
0 1
      ⎕EX 'lab' 'df' 'ns.x' 'ns.nope'
      ⎕NC 'lab' 'df' 'ns.x'
0 0 0
      ⎕EX 'ns'
      ⎕NC ⊂'ns'
0
      ⍝ its result is shy
      z←⎕EX 'dop'
      z
1
      ⍝ one item for a simple name: 1 when nothing is left under it, 0 for a special name
      z←⎕EX 'UNDEF' ⋄ z,⍴z
1 1
      z←⎕EX '⍵' ⋄ z,⍴z
0 1
      {z←⎕EX '⍵' ⋄ z,⍵}5
0 5
      ⎕EX 1 2
DOMAIN ERROR
|      ⎕EX 1 2
|      ∧
      ⎕EX ⊂2 2⍴'ab'
RANK ERROR
|      ⎕EX⊂2 2⍴'ab'
|      ∧
      ⎕EX 2 2 2⍴'a'
RANK ERROR
|      ⎕EX 2 2 2⍴'a'
|      ∧
      ⍝ ⎕SIZE: bytes of a value, 0 for what has none
      big←⍳1000
      0<⎕SIZE 'big'
1
      (⎕SIZE 'big')>⎕SIZE 'v'
1
      ⎕SIZE 'X' '⎕IO' 'a+b'
0 0 0
      z←⎕SIZE 'X' ⋄ z,⍴z
0 1
      {0<⎕SIZE '⍵'}big
1
      0<⎕SIZE 'top'
1
      ⍝ a name in the session space, reached through ⎕SE; ⎕SE itself is a system name
      ⎕SE.sx←1 ⋄ ⎕SE.sf←{⍵}
      ⎕NC'⎕SE.sx' '⎕se.sf' '⎕SE.nope' '⎕SE' '⎕SE.' '⎕SEsx'
2.1 3.2 0 ¯1 ¯1 ¯1
      ⎕NC'⎕SE.sx'
2
      ⎕EX'⎕SE.sx' '⎕SE.sf'
      ⎕SE.⎕NL 2 3
      ⎕NC'⎕SE.sx'
0
