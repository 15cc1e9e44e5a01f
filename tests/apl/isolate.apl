#! -q
      ⍝ the isolate mark of a namespace: the result is the mark before
      ns←⎕NS ''
      700⌶ns
0
      1(700⌶)ns
0
      700⌶ns
1
      1(700⌶)ns
1
      0(700⌶)ns
1
      700⌶ns
0
      ⍝ a namespace named through a qualified name, and the root
      'ns.in' ⎕NS ''
      1(700⌶)ns.in
0
      700⌶¨ns ns.in
0 1
      700⌶#
0
      ⍝ errors leave the mark as it was
      1(700⌶)ns
0
      2(700⌶)ns
DOMAIN ERROR
|      2(700⌶)ns
|       ∧
      0.5(700⌶)ns
DOMAIN ERROR: Invalid left argument
|      0.5(700⌶)ns
|         ∧
      'a'(700⌶)ns
DOMAIN ERROR: Invalid left argument
|      'a'(700⌶)ns
|         ∧
      700⌶ns
1
      700⌶'abc'
DOMAIN ERROR
|      700⌶'abc'
|         ∧
      700⌶1 2
DOMAIN ERROR
|      700⌶1 2
|         ∧
