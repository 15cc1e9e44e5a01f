#! -q
      ⍝ The tab list starts at the object and ends where no object follows: outside every form the walk reaches the Root
      'M'⎕WC'NameSpace'
      'N'⎕WC'NameSpace'
      r←2030⌶M 0 0
      ⍴r
1
      (⊃r)≡M
1
      r←2030⌶# 0 1
      ⍴r
1
      (⊃r)≡#
1
      ⍝ A reference and two numbers
      2030⌶M 0
LENGTH ERROR
|      2030⌶M 0
|          ∧
      2030⌶(1 3⍴M 0 0)
RANK ERROR
|      2030⌶(1 3⍴M 0 0)
|          ∧
      2030⌶'abc' 0 0
DOMAIN ERROR
|      2030⌶'abc' 0 0
|          ∧
      2030⌶M 'x' 0
DOMAIN ERROR
|      2030⌶M'x' 0
|          ∧
