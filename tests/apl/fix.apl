#! -q
      ⎕FX 'r←f x' 'r←x+1'
f
      ⎕NR 'f'
 r←f x  r←x+1 
      ⍴⎕CR 'f'
2 5
      ⎕CR 'f'
r←f x
r←x+1
      S←⎕TC[3]
      (⎕VR 'f')≡'     ∇r←f x',S,'[1]   r←x+1',S,'     ∇'
1
      ⎕FX '     ∇r←f x',S,'[1]   r←x+1',S,'     ∇'
f
      ⎕CR 'f'
r←f x
r←x+1
      ⍝ faulty lines: ⎕IO plus the index of the first
      ⎕FX '1+2' 'x'
1
      ⎕FX 'r←f' (1 2)
2
      ⎕FX 'r←f' 'r←1' 3
3
      ⎕IO←0
      ⎕FX 'r←f' 'r←1' 3
2
      ⎕FX '1+2' 'x'
0
      ⎕IO←1
      ⍝ a del-numbered text must number its lines in order
      ⎕FX '∇r←g x',S,'[2] r←x',S,'∇'
2
      ⎕FX '∇r←g x',S,'[1] r←x',S,'∇'
g
      ⎕FX 'r←g x',S,'[1] r←x',S,'∇'
0
      ⍝ a first line opened by ∇ needs a last line of one ∇ alone
      ⎕FX '  ∇ r←g2 x' 'r←x' ' ∇ '
g2
      ⎕NR 'g2'
 r←g2 x  r←x 
      ⎕FX '∇r←g3 x' 'r←x' '∇∇'
3
      ⎕FX ,⊂'∇r←g4'
1
      ⍝ a character vector without line breaks is one line per character
      ⎕FX 'ab'
a
      ⎕NR 'a'
 a  b 
      ⍝ the argument's forms
      ⎕FX 3 5⍴'r←h xr←x+2x←0  '
h
      ⎕NR 'h'
 r←h x  r←x+2  x←0 
      ⎕FX 2 2⍴1
DOMAIN ERROR
|      ⎕FX 2 2⍴1
|      ∧
      ⎕FX 2 2 2⍴'a'
RANK ERROR
|      ⎕FX 2 2 2⍴'a'
|      ∧
      ⎕FX 2 2⍴⊂'ab'
RANK ERROR
|      ⎕FX 2 2⍴⊂'ab'
|      ∧
      ⎕FX 'a'
RANK ERROR
|      ⎕FX'a'
|      ∧
      ⍝ labels and declaration lines
      ⎕FX 'r←lab x' ';a' 'L1:r←x' 'r←r+1'
lab
      ⎕NR 'lab'
 r←lab x  ;a  L1:r←x  r←r+1 
      ⍝ a name in use by a variable gives ⎕IO and stays as it is
      var←5
      ⎕FX 'r←var x' 'r←x'
1
      var
5
      ⍝ a re-fix replaces the definition
      ⎕FX 'r←f x' 'r←x×2'
f
      ⎕NR 'f'
 r←f x  r←x×2 
      ⍝ structures are shown indented
      ⎕FX 'r←h x' ':If x' 'r←1' ':Else' 'r←2' ':EndIf'
h
      ⎕CR 'h'
r←h x  
:If x  
    r←1
:Else  
    r←2
:EndIf 
      ⍝ a definition name←{...} over lines fixes a dfn
      ⎕FX 'm←{' 'a←⍵+1' 'a=2:''two''' '⍵>5:''big''' '''small''' '}'
m
      (m 1)(m 6)(m 3)
 two  big  small 
      ⍴⎕NR 'm'
6
      ⊃⎕NR 'm'
m←{
      ⎕FX ⎕NR 'm'
m
      m 9
big
      ⎕FX 'op←{' '⍺⍺ ⍵' '}'
op
      -op 4
¯4
      ⎕FX ,⊂'g←{⍺×⍵}'
g
      2 g 5
10
      ⎕NR 'g'
 g←{⍺×⍵} 
      ⍝ braces that do not close: the first line is blamed
      ⎕FX 'k←{' '⍵+1'
1
      ⍝ a session dfn shows from brace to brace
      d←{⍵+1 ⋄ {⍵} 2}
      ⎕CR 'd'
{⍵+1 ⋄ {⍵}2}
      ⍝ ⎕OR takes functions and names' values
      ⎕NR ⎕OR 'f'
 r←f x  r←x×2 
      y←⎕OR 'f'
      ⎕NR y
 r←f x  r←x×2 
      x←5 ⋄ ⎕OR 'x'
5
      ⎕OR 'nothing'
VALUE ERROR
|      ⎕OR'nothing'
|      ∧
      ⎕OR 2 3
DOMAIN ERROR: Argument must be a symbol name
|      ⎕OR 2 3
|      ∧
      ⎕OR 2 2⍴'ab'
RANK ERROR
|      ⎕OR 2 2⍴'ab'
|      ∧
      ⍝ an assignment ends no statement of a dfn over lines
      ⎕FX 'n←{' 'a←⍵+1 ⋄ b←a×2' 'a+b' '}'
n
      n 1
6
      ⍝ a dfn over lines inside a traditional function's text keeps its lines
      ⎕FX 'r←t x' 'r←{' '⍵+1' '}x'
t
      ⎕NR 't'
 r←t x  r←{      ⍵+1  }x 
      ⍝ a function value fixes under the name it carries
      ⎕FX ⎕OR 'm'
m
      ⎕FX ⎕OR 'lab'
lab
      ⎕FX 2
RANK ERROR
|      ⎕FX 2
|      ∧
      ⍝ a vector without line breaks: 'e←1' is the header e and two lines,
      ⍝ while the same text as one line is a header naming no function
      ⎕FX 'e←1'
e
      ⎕NR 'e'
 e  ←  1 
      ⎕FX ,⊂'e←1'
1
      ⎕FX 'e2←1' 'e2'
1
      ⍝ an object representation assigned is a variable, whatever it represents
      dv←{⍵+1} ⋄ iv←{⍵} ⋄ pv←+ ⋄ fv←+/
      ov←⎕OR'dv' ⋄ oi←⎕OR'iv' ⋄ oq←⎕OR'pv' ⋄ ot←⎕OR'f'
      ⎕NC 'ov' 'oi' 'oq' 'ot'
2.1 2.1 2.1 2.1
      ov oi oq 1
 ∇dv  ∇iv +  1
      ⍝ also inside functions and through a chain
      ⎕FX 'r←orof n' 'r←⎕OR n'
orof
      tv←orof 'iv' ⋄ ⎕NC ⊂'tv'
2.1
      dw←{⎕OR ⍵}'iv' ⋄ ⎕NC ⊂'dw'
2.1
      c1←c2←⎕OR'iv' ⋄ ⎕NC 'c1' 'c2'
2.1 2.1
      f1←f2←+/ ⋄ ⎕NC 'f1' 'f2'
3.3 3.3
      f1 f2 1 2 3
6
      ⍝ the variable fixes again under the name it carries
      )ERASE iv
      ⎕FX oi
iv
      iv 4
4
      ⎕FX oq
DOMAIN ERROR
|      ⎕FX oq
|      ∧
      ⍝ fixed in a namespace, a definition from elsewhere lands there and runs with its names
      'fs'⎕NS '' ⋄ fs.k←100 ⋄ k←1
      dk←{⍵+k} ⋄ ik←{⍵} ⋄ ⎕FX 'r←tk w' 'r←w+k'
tk
      fs.⎕FX¨⎕OR¨'dk' 'ik' 'tk'
 dk  ik  tk 
      fs.⎕NL 3
dk
ik
tk
      (fs.dk 1)(fs.ik 1)(fs.tk 1)(dk 1)(tk 1)
101 1 101 2 2
      ⍝ a name there already in use by a variable is left alone
      ⎕FX 'r←tz' 'r←1' ⋄ fs.tz←'var' ⋄ fs.⎕FX ⎕OR'tz'
tz
1
      fs.tz
var
