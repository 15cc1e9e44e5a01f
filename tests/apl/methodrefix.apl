#! -q
      ⍝ a method found in a base class several classes up is found again after its class is fixed anew, or after a nearer class comes to define it
      ⎕FIX ':Class R0' '∇r←Who x' ':Access Public' 'r←''R0'',x' '∇' ':EndClass'
      ⎕FIX ':Class R1:R0' ':Field Public F1←1' ':EndClass'
      ⎕FIX ':Class R2:R1' ':Field Public F2←2' ':EndClass'
      i←⎕NEW R2
      {i.Who ⍵}¨1 2
 R0 1  R0 2 
      ⎕FIX ':Class R0' '∇r←Who x' ':Access Public' 'r←''new R0'',x' '∇' ':EndClass'
      j←⎕NEW R2
      {i.Who ⍵}¨1 2
 new R0 1  new R0 2 
      {j.Who ⍵}¨1 2
 new R0 1  new R0 2 
      ⎕FIX ':Class R1:R0' '∇r←Who x' ':Access Public' 'r←''R1'',x' '∇' ':EndClass'
      k←⎕NEW R2
      {k.Who ⍵}¨1 2
 R1 1  R1 2 
      {i.Who ⍵}¨1 2
 R1 1  R1 2 
      ⎕EX 'R0'
      {i.Who ⍵}¨1 2
 R1 1  R1 2 
