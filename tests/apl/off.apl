#! -q
      ⎕OFF 256
DOMAIN ERROR
|      ⎕OFF 256
|      ∧
      ⎕OFF ¯1
DOMAIN ERROR
|      ⎕OFF ¯1
|      ∧
      ⎕OFF 1 2
LENGTH ERROR
|      ⎕OFF 1 2
|      ∧
      ⎕OFF 1.5
DOMAIN ERROR
|      ⎕OFF 1.5
|      ∧
      ⎕off 7
#exit 7
