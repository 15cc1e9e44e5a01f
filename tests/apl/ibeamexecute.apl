#! -q
      ⍝ 85: ⍵ executed for its value: ⍺ 0 as a value that is used, 1 as a statement
      0(85⌶)'2+3'
5
      x←1(85⌶)'2+3' ⋄ x
5
      0(85⌶)'y←4'
4
      ⍝ a text that leaves no value is error 85: a function without result, an empty text, an assignment as a statement
      z←⎕FX 'nores' 'q←1'
      0(85⌶)'nores'
ERROR 85
|      0(85⌶)'nores'
|       ∧
      1(85⌶)'nores'
ERROR 85
|      1(85⌶)'nores'
|       ∧
      0(85⌶)''
ERROR 85
|      0(85⌶)''
|       ∧
      1(85⌶)'y←4'
ERROR 85
|      1(85⌶)'y←4'
|       ∧
      ⍝ ⍺ must be the scalar 0 or 1
      2(85⌶)'1'
DOMAIN ERROR: Invalid left argument
|      2(85⌶)'1'
|       ∧
      (,0)(85⌶)'1'
DOMAIN ERROR: Invalid left argument
|      (,0)(85⌶)'1'
|          ∧
      '0'(85⌶)'1'
DOMAIN ERROR: Invalid left argument
|      '0'(85⌶)'1'
|         ∧
      85⌶'1'
SYNTAX ERROR: The function requires a left argument
|      85⌶'1'
|        ∧
      ⍝ 86: ⍵ executed ⍺ function levels up (a dfn is a level too): 0 is the caller, whose local names it sees
      z←⎕FX 'r←f1;v' 'v←''f1''' 'r←f2'
      z←⎕FX 'r←f2;v' 'v←''f2''' 'r←f3'
      z←⎕FX 'r←f3;v' 'v←''f3''' 'r←(0(86⌶)''v'')(1(86⌶)''v'')(2(86⌶)''v'')({1(86⌶)''v''}0)'
      f1
 f3  f2  f1  f3 
      ⍝ an assignment levels up sets the outer local, the inner one is untouched
      z←⎕FX 'r←setter;v' 'v←1' 'r←inner' 'r←r,v'
      z←⎕FX 'r←inner;v' 'v←2' '1(86⌶)''v←10''' 'r←v'
      setter
2 10
      ⍝ more levels than there are run at the top
      z←⎕FX 'r←top;v' 'v←''local''' 'r←5(86⌶)''v'''
      v←'global' ⋄ top
global
      ⍝ ⍺ a non-negative integer
      ¯1(86⌶)'1'
DOMAIN ERROR: Invalid left argument
|      ¯1(86⌶)'1'
|        ∧
      1.5(86⌶)'1'
DOMAIN ERROR: Invalid left argument
|      1.5(86⌶)'1'
|         ∧
      'a'(86⌶)'1'
DOMAIN ERROR: Invalid left argument
|      'a'(86⌶)'1'
|         ∧
      86⌶'1'
SYNTAX ERROR: The function requires a left argument
|      86⌶'1'
|        ∧
      ⍝ an error in a text run levels up leaves the workspace as it was after )RESET
      z←⎕FX 'r←bad' 'r←1(86⌶)''÷0'''
      z←⎕FX 'r←caller;v' 'v←5' 'r←bad'
      caller
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      )RESET
      )SI
      setter
2 10
