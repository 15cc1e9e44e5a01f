#exit 2
      ⎕IO←5
DOMAIN ERROR
|      ⎕IO←5
|         ∧
