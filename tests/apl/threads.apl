#! -q
      ⎕FX 'r←f x' 'r←x+1'
f
      f&5
1
6
      1&2
SYNTAX ERROR
|      1&2
|       ∧
      ÷&4
2
0.25
      a←{⍵×2}&3
6
      a
3
      2{⍺×⍵}&10
4
20
      +/&⍳4
5
10
      ⎕FX 'nores x' 'y←x'
nores
      nores&1
6
      log←⍬
      ⎕FX 'put x' 'log,←x'
put
      put&¨10 20 30
7 8 9
      log[⍋log]
10 20 30
      ⎕FX 'r←g x' 'r←÷x'
g
      g&0
10
DOMAIN ERROR: Divide by zero
g[1] r←÷x
|       ∧
      {÷⍵}&0
11
DOMAIN ERROR: Divide by zero
|      {÷⍵}&0
|       ∧
      'the session goes on'
the session goes on
      2 f&1
12
SYNTAX ERROR: The function does not take a left argument
|      2 f&1
|        ∧
      f&6
13
7
