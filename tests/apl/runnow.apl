#! -q
      ⍝ 800⌶: a named function run from native code, its result given back
      ⎕FX 'r←inc x' 'r←x+1'
inc
      ⎕FX 'r←a sub x' 'r←a-x'
sub
      ⎕FX 'r←add x' 'r←10+800⌶''inc'' x'
add
      800⌶'inc' 5
6
      100(800⌶)'sub' 1
99
      800⌶'inc' (⍳3) 'label'
2 3 4
      ⍝ nested calls come back to their own callers
      800⌶'add' 4
15
      {800⌶'add' ⍵}¨1 2
12 13
      ⍝ the arguments
      800⌶'inc' 5 'label' 4
LENGTH ERROR
|      800⌶'inc' 5 'label' 4
|         ∧
      800⌶'x' 1
DOMAIN ERROR
|      800⌶'x' 1
|         ∧
      x←3
      800⌶'x' 1
DOMAIN ERROR
|      800⌶'x' 1
|         ∧
      800⌶'nothere' 1
DOMAIN ERROR
|      800⌶'nothere' 1
|         ∧
      800⌶1 2
DOMAIN ERROR
|      800⌶1 2
|         ∧
      800⌶(1 2)5
DOMAIN ERROR
|      800⌶(1 2)5
|         ∧
      800⌶2 2⍴⊂'inc'
RANK ERROR
|      800⌶2 2⍴⊂'inc'
|         ∧
      ⍝ an error inside ends the call: its caller gets no result
      ⎕FX 'r←inv x' 'r←÷x'
inv
      800⌶'inv' 0
DOMAIN ERROR: Divide by zero
inv[1] r←÷x
|         ∧
      ⎕SI

      r←800⌶'inv' 0
DOMAIN ERROR: Divide by zero
inv[1] r←÷x
|         ∧
VALUE ERROR: No result was provided when the context expected one
|      r←800⌶'inv' 0
|           ∧
      ⎕SI

      ⍝ a failed call gives none either, and the rest of its line runs on from it
      d←{÷⍵} ⋄ 800⌶'d' 0 ⋄ 'next'
DOMAIN ERROR: Divide by zero
|      d←{÷⍵} ⋄ 800⌶'d' 0 ⋄ 'next'
|         ∧
next
      800⌶'d' ⋄ 'next'
SYNTAX ERROR
|      800⌶'d' ⋄ 'next'
|         ∧
      800⌶'inv' 4
0.25
      ⍝ the call has to complete: its thread may not wait for others meanwhile
      ⎕FX 'r←waits x' 'r←⎕TSYNC x'
waits
      800⌶'waits' 99
DOMAIN ERROR: Cannot TSYNC within high priority callback
waits[1] r←⎕TSYNC x
|           ∧
      waits 99
VALUE ERROR: No result was provided when the context expected one
waits[1] r←⎕TSYNC x
|           ∧
      ⍝ niladic functions: with a result and without one
      ⎕FX 'r←answer' 'r←42'
answer
      800⌶'answer'
42
      ⎕FX 'settle' 'done←1'
settle
      done←0
      800⌶'settle'
      done
1
      ⎕FX 'broken' '1 2+1 2 3'
broken
      800⌶'broken'
LENGTH ERROR: Mismatched left and right argument shapes
broken[1] 1 2+1 2 3
|             ∧
      1+1
2
      ⍝ without its right argument only a defined function runs (its argument's name unset);
      ⍝ a dfn, a primitive or a derived function is SYNTAX ERROR where 800⌶ stands
      ⎕FX 'z←t x' 'z←⎕NC''x'''
t
      800⌶'t'
0
      d←{⍵+1} ⋄ p←+ ⋄ r←+/
      1+800⌶'d'
SYNTAX ERROR
|      1+800⌶'d'
|           ∧
      800⌶'p'
SYNTAX ERROR
|      800⌶'p'
|         ∧
      800⌶'r'
SYNTAX ERROR
|      800⌶'r'
|         ∧
      800⌶'d' 5
6
      ⎕FX 'z←c' 'z←800⌶''d''' 'z←2'
c
      c
SYNTAX ERROR
c[1] z←800⌶'d'
|          ∧
      )RESET
