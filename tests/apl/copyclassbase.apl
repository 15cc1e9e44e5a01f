#! -q
#in a fresh directory
      ⍝ a derived class copied before its base keeps the base by name and
      ⍝ finds it at its first use
      ⎕FIX ':Class A' '∇ r←Name' ':Access Public Shared' 'r←''A''' '∇' ':EndClass'
      ⎕FIX ':Class B : A' '∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' ':EndClass'
      )SAVE cls
cls.vws saved TIME
      )CLEAR
clear ws
      'B' ⎕CY 'cls'
      ⎕NEW B
DOMAIN ERROR: Base class for Class "B" has not been resolved
|      ⎕NEW B
|      ∧
      )RESET
      'A' ⎕CY 'cls'
      B.Twice 4
8
      B.Name
A
