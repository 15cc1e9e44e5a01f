#! -q
      ⍝ a traditional function's header names are shadowed for the call and given back after it, whether bound at once or the general way
      x←'gx' ⋄ r←'gr' ⋄ L←'gL'
      ⎕FX 'r←inner' 'r←x'
inner
      ⎕FX 'r←outer x' 'r←inner'
outer
      ⎕FX 'r←fib n' 'r←n' '→(n<2)/0' 'r←(fib n-1)+fib n-2'
fib
      (outer 5)(fib 20)x r L
5 6765  gx  gr  gL 
      ⍝ an ambivalent function called without its left argument, a local that is a label, a name that is a function outside
      ⎕FX 'r←{a} amb b' 'r←(⎕NC ''a''),b'
amb
      (amb 1)(2 amb 3)
 0 1  2 3 
      ⎕FX 'r←lab x;L' 'r←L' 'L:r←r,x'
lab
      lab 7
2 7
      L
gL
      ⎕FX 'r←shadowsfn x;inner' 'r←⎕NC ''inner''' 'inner←x' 'r←r,inner'
shadowsfn
      shadowsfn 9
0 9
      inner
gx
      ⍝ arguments of every kind: nested, a namespace, a character scalar; a system variable in the header
      ns←⎕NS '' ⋄ ns.v←42
      ⎕FX 'r←kinds w' 'r←⎕NC ''w''' 'r←r,⊂w'
kinds
      kinds¨(1 2)(⊂'ab')'c'
 2  1 2   2   ab    2 c 
      ⎕FX 'r←nsarg w' 'r←w.v'
nsarg
      nsarg ns
42
      ⎕FX 'r←io x;⎕IO' '⎕IO←0' 'r←⍳x'
io
      (io 3)(⍳3)
 0 1 2  1 2 3 
      ⍝ a strand header: its items are bound the general way
      ⎕FX 'r←strand (a b c)' 'r←c b a'
strand
      strand 1 2 3
3 2 1
      strand 1 2
LENGTH ERROR: Right argument must be a vector of correct length
|      strand 1 2
|      ∧
      ⍝ the state indicator of a deep recursion, an error inside it and the names after it is cut back
      ⎕FX 'r←down n' '→(n>0)/3' '÷0' 'r←down n-1'
down
      down 3
DOMAIN ERROR: Divide by zero
down[2] ÷0
|        ∧
      ⍴⎕SI
4
      n
0
      →
      ⍴⎕SI
0
      n
VALUE ERROR: Undefined name: n
|      n
|      ∧
      ⍝ a function run in another namespace binds its names there
      'sub' ⎕NS '' ⋄ sub.x←'subx'
      sub.⎕FX 'r←get y' 'r←x,y'
get
      sub.get 'Y'
subxY
      x
gx
      ⍝ a tree of calls: each call's frames come back for the next
      ⎕FX 'r←tree n;a;b' 'r←0' '→(n=0)/0' 'a←tree n-1' 'b←tree n-1' 'r←1+a+b'
tree
      ⎕FX 'r←wrap n;r2' 'r←0' 'r2←tree n' 'r←r2'
wrap
      (wrap 10)(tree 0)
1023 0
      ⍝ each over an empty argument applies a traditional function to the prototype for the result's prototype, with its names shadowed and given back
      ⎕FX 'r←inc x' 'r←x+1'
inc
      z←inc¨⍬ ⋄ (⍴z)(⊃z)
 0  0
      z←inc¨0⍴⊂1 2 ⋄ (⍴z)(⊃z)
 0  0 0 
      z←{⍵+1}¨0⍴⊂3⍴0 ⋄ (⍴z)(⊃z)
 0  0 0 0 
      ⎕FX 'r←cnt x' 'r←⍴x'
cnt
      z←cnt¨0⍴⊂'abc' ⋄ (⍴z)(⊃z)
 0  0 
      G←0 ⋄ ⎕FX 'r←side x' 'G←G+1' 'r←x,x'
side
      z←side¨0⍴⊂'ab' ⋄ G(⍴z)(⊃z)
1  0       
      x
gx
