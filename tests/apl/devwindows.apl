#! -q
      ⍝ 2023: every tracer and editor closes without asking; the console has none.
      2023⌶0
0
      2023⌶⍬
0
      ⍝ 2328: the switch read when a development window loses the focus: the
      ⍝ previous value; what is not numeric sets 0.
      2328⌶1
0
      2328⌶0
1
      2328⌶5
0
      2328⌶'a'
5
      2328⌶0
0
      2328⌶7 8
0
      2328⌶⍬
7
      2328⌶0
0
      2328⌶1.5
DOMAIN ERROR: Invalid right argument
|      2328⌶1.5
|          ∧
      2328⌶0
0
