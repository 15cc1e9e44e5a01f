#! -script
#< 1+2
3
#< 1+y
VALUE ERROR: Undefined name: y
1+y
  ∧
#exit 2
