#! -q
      ⍝ clearing the workspace runs the destructors of its live instances first, derived class first, then base, once each however many names hold the instance
      ⎕FIX ':Class DB' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''base '',⍕N' '∇' ':EndClass'
      ⎕FIX ':Class DD:DB' '∇Gone' ':Implements Destructor' '⎕←''derived '',⍕N' '∇' ':EndClass'
      a←⎕NEW DD ⋄ a.N←1 ⋄ c←a
      )clear
derived 1
base 1
clear ws
      )clear
clear ws
      ⍝ instances held in a namespace go too, the most recently met first; an instance already released and queued runs once
      ⎕FIX ':Class DB' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''base '',⍕N' '∇' ':EndClass'
      'ns'⎕NS'' ⋄ ns.b←⎕NEW DB ⋄ ns.b.N←2 ⋄ x←⎕NEW DB ⋄ x.N←3
      )clear
base 3
base 2
clear ws
      ⍝ an error in a destructor at )CLEAR suspends it there and the workspace is not cleared; resumed, the others run, then the top level; with one suspended, )CLEAR clears
      ⎕FIX ':Class DE' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷0' '⎕←''resumed''' '∇' ':EndClass'
      e←⎕NEW DE ⋄ f←⎕NEW DE ⋄ f.N←1
      )clear
gone 1
DOMAIN ERROR: Divide by zero
Gone[3] ÷0
|        ∧
      )si
Gone[3]*
      →⎕LC+1
resumed
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷0
|        ∧
      #.⎕NL 9
DE
e 
f 
      )clear
clear ws
      ⎕NL 9
      ⍝ an instance whose construction failed runs none
      ⎕FIX ':Class DN' '∇Make x' ':Implements Constructor' ':Access Public' '∇' '∇Gone' ':Implements Destructor' '⎕←''never''' '∇' ':EndClass'
      h←⎕NEW DN
LENGTH ERROR: No matching constructor
|      h←⎕NEW DN
|        ∧
      )clear
clear ws
      ⍝ a destructor that fails at the top level is suspended there; )RESET then lets go of the instances still waiting for theirs, which never run
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '∇' ':EndClass'
      a←⎕NEW DQ ⋄ a.N←1 ⋄ b←⎕NEW DQ ⋄ b.N←2 ⋄ c←⎕NEW DQ
      ⎕EX¨'abc'
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      )si
Gone[3]*
      )reset
      )si
      1+1
2
      )clear
clear ws
      ⍝ without )RESET the suspended one resumed ends, and the others run
      ⎕FIX ':Class DQ' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕N' '÷N' '∇' ':EndClass'
      a←⎕NEW DQ ⋄ a.N←1 ⋄ b←⎕NEW DQ ⋄ b.N←2 ⋄ c←⎕NEW DQ
      ⎕EX¨'abc'
gone 0
DOMAIN ERROR: Divide by zero
Gone[3] ÷N
|        ∧
      →4
gone 2
0.5
gone 1
1
      )clear
clear ws
      ⍝ the end of the session runs the destructors of every live instance
      ⎕FIX ':Class DB' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''base '',⍕N' '∇' ':EndClass'
      g←⎕NEW DB ⋄ g.N←4
      ⎕OFF
base 4
