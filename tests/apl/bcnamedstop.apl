#! -q
      ⍝ a compiled dfn stopped by an error shows the locals it bound to nested dfns by then, as from its tokens
      d←0
      ⎕FX 'dv←{' 'f←{⍵+1}' 'a←f ⍵' 'g←{⍺⍺ ⍵}' 'f←{⍵×10}' 'a÷d' 'h←{-⍵}' 'h a+f ⍵' '}'
dv
      ⎕FX 'uv←{' 'f←{⍵+1}' 'a←f ⍵' 'g←{⍺⍺ ⍵}' 'f←{⍵×10}' 'a÷d' 'h←{-⍵}' 'h a+f ⍵' '}'
uv
      2(400⌶)'dv'
      1(400⌶)'dv' 'uv'
1 0
      dv 1
DOMAIN ERROR: Divide by zero
dv[5] a÷d
|       ∧
      )SI
dv[5]*
      )SINL
dv[5]*
      ⎕NL 3 4
dv
f 
g 
uv
      f 3
30
      - g 3
¯3
      ⎕STATE 'f'
 1  0  0   
      f
     ∇{⍵×10}
     ∇      
      d←4
      →⎕LC
0.5
      ⎕NL 3 4
dv
uv
      d←0
      uv 1
DOMAIN ERROR: Divide by zero
uv[5] a÷d
|       ∧
      )SI
uv[5]*
      )SINL
uv[5]*
      ⎕NL 3 4
dv
f 
g 
uv
      f 3
30
      - g 3
¯3
      ⎕STATE 'f'
 1  0  0   
      f
     ∇{⍵×10}
     ∇      
      d←4
      →⎕LC
0.5
      ⎕NL 3 4
dv
uv
