#! -q
      ⍎'1+2'
3
      3+⍎'4'
7
      ⍎''
      x←⍎''
VALUE ERROR: No result was provided when the context expected one
|      x←⍎''
|        ∧
      ⍎2
DOMAIN ERROR
|      ⍎2
|      ∧
      ⍎2 2⍴'ab'
RANK ERROR
|      ⍎2 2⍴'ab'
|      ∧
      ⍎,'5'
5
      ⍎'1 ⋄ 2'
1
2
      y←⍎'z←7' ⋄ y,z
7 7
      ⍎'z←8'
      z
8
      {⍎'⍵+1'}3
4
      )ns ns
#.ns
      'ns'⍎'y←2'
      'ns'⍎'y×10'
20
      y
7
      'nope'⍎'1'
VALUE ERROR
|      'nope'⍎'1'
|            ∧
      '#.ns'⍎'y'
2
      (⍸1)≡,⊂⍬
1
      ⍴⍸1
1
      (⍸1)≡,⊂⍬
1
      ⎕IO
1
      1 3 5⍸4
2
      1 3 5⍸2 6
1 3
      ⍝ a function that the text leaves is assigned as a function
      xd←⍎'{⍵+1}' ⋄ xp←⍎'-' ⋄ xr←⍎'+/' ⋄ xk←⍎'1 ⋄ ×/'
1
      ⎕NC 'xd' 'xp' 'xr' 'xk'
3.2 3.3 3.3 3.3
      (xd 2)(xp 2)(xr 1 2 3)(xk 2 3 4)
3 ¯2 6 24
      {f←⍎'{⍵+1}' ⋄ g←⍎'+/' ⋄ (f ⍵),g ⍳⍵} 4
5 10
      ⎕FX 'r←xt y;f' 'f←⍎''{⍵×10}''' 'r←f y'
xt
      xt 4
40
      ⍝ an array holding a function, as ⎕OR's result, stays a variable
      xo←⍎'⎕OR''xp''' ⋄ xq←⍎'⎕OR''xr''' ⋄ ⎕NC 'xo' 'xq'
2.1 2.1
      ⍝ a function value not assigned is the value
      ⍎'+/'
+/
      ⍝ nor is it when timed, whatever follows
      ⍴(1 2),(2 3(9401⌶)'+/')
4
      ⍝ a function that an execute nested in an execute leaves is a function too
      xn←⍎'⍎''{⍺×⍵}''' ⋄ ⎕NC⊂'xn'
3.2
      3 xn 4
12
      xm←⍎'⍎''⍎''''-''''''' ⋄ (⎕NC⊂'xm')(xm 2)
3.3 ¯2
      ⍝ the function left by the text is applied where the execute stood
      (⍎'+/') 1 2 3
6
      2(⍎'×')3
6
      (⍎'+')/1 2 3
6
      (-⍎'+/') 1 2 3
¯6
      (⍎'{⍵×2}')¨1 2
2 4
      '+/'{(⍎⍺)⍵}1 2 3
6
      {(⍎'×/')⍵}4 5
20
      ⍎'(⍎''+/'')1 2'
3
      ⎕FX 'r←xa y' 'r←(⍎''⌽'')y'
xa
      xa 1 2 3
3 2 1
      xs←⎕NS'' ⋄ xs.f←{⍵×3} ⋄ (xs⍎'f')4
12
      (⍎'÷')0
DOMAIN ERROR: Divide by zero
|      (⍎'÷')0
|      ∧
      ⍝ an operator's frame takes the execute's value as a value
      ⍴⍎¨'1+2' '3'
2
