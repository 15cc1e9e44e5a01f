#! -q
      ⍝ calls with arguments, result names and left-argument errors
      ⎕FX 'r←inc x' 'r←x+1'
inc
      inc 3
4
      2×inc 3
8
      ⎕FX 'r←a times b' 'r←a×b'
times
      2 times 5
10
      times 5
SYNTAX ERROR: The function requires a left argument
|      times 5
|      ∧
      1 inc 2
SYNTAX ERROR: The function does not take a left argument
|      1 inc 2
|        ∧
      ⎕FX 'r←{a} opt b' 'r←b'
opt
      opt 3
3
      2 opt 3
3
      ⍝ niladic functions, with and without a result
      ⎕FX 'hello' '''hello'''
hello
      hello
hello
      ⎕FX 'r←answer' 'r←42'
answer
      answer+1
43
      answer answer
42 42
      ⍝ an unset result name gives no result
      ⎕FX 'r←unset x' '→0' 'r←1'
unset
      unset 1
      y←unset 1
VALUE ERROR: No result was provided when the context expected one
|      y←unset 1
|        ∧
      ⎕FX '(a b)←pair x' 'a←x' 'b←x×2'
pair
      pair 3
3 6
      ⎕FX '{r}←shy x' 'r←x'
shy
      shy 3
      y←shy 4
      y
4
      ⍝ labels, →0 leaves, →⍬ does nothing
      ⎕FX 'r←count n' 'r←0' 'top:r←r+1' '→(r<n)/top' '→0' 'r←¯1'
count
      count 5
5
      ⎕FX 'r←empty' 'r←1' '→⍬' 'r←2'
empty
      empty
2
      ⎕FX 'r←skip' 'r←1' '⍝ a comment' 'L1:' '' 'r←r+1' 'L2: ⍝ a label and a comment'
skip
      skip
2
      ⍝ locals go back to their global values
      v←'global'
      ⎕FX 'r←loc;v' 'v←''local''' 'r←v'
loc
      loc
local
      v
global
      ⍝ recursion
      ⎕FX 'r←fact n' '→(n>1)/3' 'r←1 ⋄ →0' 'r←n×fact n-1'
fact
      fact 10
3628800
      ⍝ suspension: → in the session resumes at a line
      ⎕FX 'r←div x' 'r←÷x' 'r←r+1'
div
      div 0
DOMAIN ERROR: Divide by zero
div[1] r←÷x
|         ∧
      x←4
      →1
1.25
      div 0
DOMAIN ERROR: Divide by zero
div[1] r←÷x
|         ∧
      →0
      ⍝ → inside an executed text
      ⎕FX 'r←ex' 'r←1' '⍎''→4''' 'r←2' 'r←r+10'
ex
      ex
11
      ⍝ defined functions as operands, inside dfns and execute
      ⎕FX 'r←a add b' 'r←a+b'
add
      add/1 2 3 4
10
      1 2 add¨3 4
4 6
      inc¨1 2 3
2 3 4
      (inc⍣3)0
3
      {inc ⍵}7
8
      ⍎'inc 5'
6
      ⎕FX 'r←twice x' 'r←{⍵×2}x'
twice
      twice 4
8
      ⍝ deep recursion runs on the state indicator, not the machine stack
      ⎕FX 'r←depth n' ':If n=0' 'r←0' ':Else' 'r←1+depth n-1' ':EndIf'
depth
      depth 3000
3000
