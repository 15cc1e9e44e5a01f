#! -q
      ⍝ operators written as traditional functions: monadic and dyadic
      ⎕FX 'r←(f op)x' 'r←f x'
op
      (-op)3
¯3
      p←-op
      p 4
¯4
      ⎕FX 'r←a(f twice g)b' 'r←(a f b) g (a f b)'
twice
      2 (+twice×) 3
25
      ⍝ an array operand
      ⎕FX 'r←(n pow)b' 'r←b*n'
pow
      (2 pow)5
25
      ⎕FX 'r←(f rep)b' 'r←f/b'
rep
      +rep 1 2 3
6
      ⍝ a dfn operand, and an operand given to a primitive operator inside
      {⍵×2} op 3
6
      ⎕FX 'r←(f each2)x' 'r←f¨x'
each2
      ⍴each2 (1 2)(3 4 5)
 2  3 
      ⍝ the left argument as the header makes it
      ⎕FX 'r←{a}(f amb)b' ':Trap 6' 'r←a f b' ':Else' 'r←f b' ':EndTrap'
amb
      (-amb)5
¯5
      10(-amb)5
5
      (+twice×) 3
SYNTAX ERROR: The function requires a left argument
|      (+twice×)3
|      ∧
      2 (-op) 4
SYNTAX ERROR: The function does not take a left argument
|      2(-op)4
|       ∧
      ⍝ an operator needs its operand
      op 3
SYNTAX ERROR
|      op 3
|      ∧
      ⍝ an error inside suspends the operator at its line
      ⎕FX 'r←(f bad)b' 'r←f÷b'
bad
      (-bad)0
DOMAIN ERROR: Divide by zero
bad[1] r←f÷b
|          ∧
      →
      ⍝ re-fixing the operator changes what a derived function does
      ⎕FX 'r←(f op)x' 'r←f f x'
op
      p 4
4
      ⍝ reached through a member access, the operator runs in its namespace
      ns←⎕NS ''
      ns.x←100
      x←1
      ns.⎕FX 'r←(f op2)b' 'r←f b+x'
op2
      (-ns.op2)3
¯103
      q←ns.op2
      (-q)3
¯103
      ⍝ a dfn written over lines of a traditional function
      ⎕FX 'r←t x' 'f←{' '⍵+1' '}' 'r←f x'
t
      t 1
2
      ⎕FX 'r←t x' 'f←{' 'a←⍵×2' 'a+1' '}' 'r←f x' 'r←r,f 10'
t
      t 1
3 21
      ⎕FX 'r←t x' 'r←{' '⍵+÷0' '}x'
t
      t 1
DOMAIN ERROR: Divide by zero
t[2] ⍵+÷0
|       ∧
      →
      ⍝ a dfn left open runs into the function's last line
      ⎕FX 'r←u x' 'f←{' '⍵+1' 'r←f x'
u
      u 1
SYNTAX ERROR
u[3] r←f x
|          ∧
