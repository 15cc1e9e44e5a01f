#! -q
      ⍝ a traditional function calls itself by its name: compiled as it is fixed, before the name is its; results and errors as from its tokens (u… twins run from the tokens)
      400⌶1
0
      ⎕FX 'r←fact n' ':If n≤1' 'r←1' ':Else' 'r←n×fact n-1' ':EndIf'
fact
      ⎕FX 'r←fib n' 'r←n' '→(n<2)/0' 'r←(fib n-1)+fib n-2'
fib
      ⎕FX 'r←down n;a' 'a←n' 'r←÷n' '→(n=0)/0' 'r←down n-1'
down
      ⎕FX 'r←hanoi n;m' 'r←0' '→(n=0)/0' 'm←hanoi n-1' 'r←1+2×m'
hanoi
      400⌶0
1
      ⎕FX 'r←ufib n' 'r←n' '→(n<2)/0' 'r←(ufib n-1)+ufib n-2'
ufib
      ⎕FX 'r←udown n;a' 'a←n' 'r←÷n' '→(n=0)/0' 'r←udown n-1'
udown
      1(400⌶)'fact' 'fib' 'down' 'hanoi' 'ufib' 'udown'
1 1 1 1 0 0
      (fact 10)(hanoi 10)((fib¨⍳15)≡ufib¨⍳15)
3628800 1023 1
      down 2
DOMAIN ERROR: Divide by zero
down[2] r←÷n
|          ∧
      )SI
down[2]*
down[4]
down[4]
      a
0
      )RESET
      udown 2
DOMAIN ERROR: Divide by zero
udown[2] r←÷n
|           ∧
      )SI
udown[2]*
udown[4]
udown[4]
      a
0
      )RESET
