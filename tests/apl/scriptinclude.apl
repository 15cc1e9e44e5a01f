#! -q
      ⍝ :Include links a class to a namespace's functions: every class that
      ⍝ includes it, and every instance, has a function fixed there again at once
      'Tools' ⎕NS '' ⋄ Tools.⎕FX 'r←Inc x' 'r←x+1'
Inc
      ⎕FIX ':Class A' ':Include Tools' '∇r←Go x' ':Access Public' 'r←Inc x' '∇' '∇r←Go2 x' ':Access Public' 'r←Dbl x' '∇' ':EndClass'
      ⎕FIX ':Class B' ':Include Tools' '∇r←Go x' ':Access Public' 'r←Inc x' '∇' ':EndClass'
      a←⎕NEW A ⋄ b←⎕NEW B
      a.Go 1
2
      Tools.⎕FX 'r←Inc x' 'r←x+10'
Inc
      a.Go 1
11
      b.Go 1
11
      (⎕NEW B).Go 1
11
      Tools.Inc←{⍵+20}
      a.Go 1
21
      ⍝ a class that defines the name itself keeps its own, wherever it stands
      ⎕FIX ':Class C' ':Include Tools' '∇r←Inc x' 'r←x+100' '∇' '∇r←Go x' ':Access Public' 'r←Inc x' '∇' ':EndClass'
      (⎕NEW C).Go 1
101
      Tools.⎕FX 'r←Inc x' 'r←x+1000'
Inc
      (⎕NEW C).Go 1
101
      a.Go 1
1001
      Tools.Inc 1
1001
      ⍝ an include after the class's own function replaces it, with a warning
      ⎕FIX ':Class D' '∇r←Inc x' 'r←x+100' '∇' ':Include Tools' '∇r←Go x' ':Access Public' 'r←Inc x' '∇' ':EndClass'
line(4,9) : warning AC0060: include overwrites existing name "Inc". ":Include Tools" 
|                                                                              ^
      (⎕NEW D).Go 1
1001
      ⍝ a function new to the namespace reaches the classes that include it
      a.Go2 3
VALUE ERROR: Undefined name: Dbl
Go2[2] r←Dbl x
|         ∧
      )RESET
      Tools.⎕FX 'r←Dbl x' 'r←2×x'
Dbl
      a.Go2 3
6
      ⍝ the namespace fixed again from a script: its classes include the new one
      ⎕FIX ':Namespace Tools' '∇r←Inc x' 'r←x-1' '∇' ':EndNamespace'
      a.Go 5
4
      (⎕NEW B).Go 5
4
      (⎕NEW C).Go 5
105
      a.Go2 3
VALUE ERROR: Undefined name: Dbl
Go2[2] r←Dbl x
|         ∧
      )RESET
      ⍝ a class that includes a namespace twice has its functions once
      ⎕FIX ':Class E' ':Include Tools' ':Include Tools' '∇r←Go x' ':Access Public' 'r←Inc x' '∇' ':EndClass'
      (⎕NEW E).Go 5
4
