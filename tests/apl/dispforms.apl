#! -q
      ⍝ display forms of values that are not arrays
      ns←⎕NS ''
      ns
#.[Namespace]
      ns 1
 #.[Namespace]  1
      ⍴⍕ns 1
17
      ns.⎕DF 'hello'
      ns
hello
      ns 2
 hello  2
      ns.⎕DF ⎕NULL
      )NS abc
#.abc
      #.abc
#.abc
      abc 1
 #.abc  1
      #
#
      # 1
 #  1
      ⍕#.abc
#.abc
      ⎕FX 'r←f x' 'r←x'
f
      (⎕OR'f') 1
 ∇f  1
      ⍴(⎕OR'f') 1
2
      ⍴⍕(⎕OR'f') 1
6
      2 1⍴(⎕OR'f') 'ab'
 ∇f 
 ab 
      +/
+/
      +.×
+.×
      ∘.×
∘.×
      x←+.× ⋄ x
+.×
      f
NONCE ERROR
|      f
|      ∧
      f¨
NONCE ERROR
|      f¨
|      ∧
