#! -q
      ⍝ The names a traditional function localises get their values and classes back when it ends,
      ⍝ returns through a branch, recurses, or is cut back by an error that a caller traps or )RESET
      x←'global' ⋄ y←1 2 3
      ⎕FX 'r←f n;x;y' 'x←n' 'y←⊂n' 'r←x y'
f
      f 5
5 5
      x y
 global  1 2 3 
      ⍝ a local holding a namespace, a function, nothing (expunged), or shadowed by ⎕SHADOW
      ⎕FX 'r←g n;x' 'x←⎕NS ''''' 'x.v←n' 'r←x.v'
g
      g 7
7
      x
global
      ⎕FX 'r←h n;x' 'x←n' '⎕EX ''x''' 'r←⎕NC ''x'''
h
      h 1
0
      x
global
      ⎕FX 'r←k n;x' '⎕SHADOW ''y''' 'y←n' 'x←n' 'r←x y'
k
      k 9
9 9
      x y
 global  1 2 3 
      ⎕FX 'r←m n;x' 'x←{⍵+1}' 'r←x n'
m
      m 1
2
      x
global
      ⎕FX 'r←deep n;x' 'x←n' 'r←⍬' '→(n=0)/0' 'r←(deep n-1),x'
deep
      deep 5
1 2 3 4 5
      x
global
      ⎕FX 'r←bad n;x' 'x←n' 'r←x÷0'
bad
      bad 1
DOMAIN ERROR: Divide by zero
bad[2] r←x÷0
|          ∧
      x
1
      )RESET
      x
global
      ⎕FX 'r←trapped n;x' 'x←n' ':Trap 11' 'r←bad n+1' ':Else' 'r←x ⎕EN' ':EndTrap'
trapped
      trapped 4
4 11
      x
global
      ⎕FX 'r←z' 'r←⎕NC ''x'''
z
      ⎕FX 'r←outer;x' 'x←''o''' 'r←z,inner'
outer
      ⎕FX 'r←inner;x' '⎕EX''x''' 'r←z'
inner
      outer
2 0
      x
global
