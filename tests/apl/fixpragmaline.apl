#! -q
      ⍝ a fix report on a line that a :Pragma Line maps names the file and the line there; the column and the caret stay those of the script's line
      ⎕FIX ':Class PL' ':Pragma Line 40 "lib/pl.aplc"' '∇Go' ':Frob' '∇' ':EndClass'
lib/pl.aplc(41,1) : error AC0037: unrecognised keyword encountered ":Frob" 
|                                                                     ^
Complete: 1 error.
DOMAIN ERROR: unrecognised keyword encountered
|      ⎕FIX':Class PL' ':Pragma Line 40 "lib/pl.aplc"' '∇Go' ':Frob' '∇' ':EndClass'
|      ∧
      ⍝ lines before the first pragma and after its End keep the script's own line index; the newest pragma whose range holds the line maps it
      ⎕FIX ':Class PL' '∇Go' ':Frob' '∇' ':Pragma Line 7 "a.aplc"' '  :Bad' '' ':Pragma Line End 9 (2 lines) "a.aplc"' ':Bad2' ':Pragma Line 100 "a.aplc"' ':Pragma Line 200 "a.aplc"' '' ':Bad3' ':EndClass'
line(2,1) : error AC0037: unrecognised keyword encountered ":Frob" 
|                                                             ^
a.aplc(7,3) : error AC0037: unrecognised keyword encountered "  :Bad" 
|                                                                 ^
line(8,1) : error AC0037: unrecognised keyword encountered ":Bad2" 
|                                                             ^
a.aplc(201,1) : error AC0037: unrecognised keyword encountered ":Bad3" 
|                                                                 ^
Complete: 4 errors.
DOMAIN ERROR: unrecognised keyword encountered
|      ⎕FIX':Class PL' '∇Go' ':Frob' '∇' ':Pragma Line 7 "a.aplc"' '  :Bad' '' ':Pragma Line End 9 (2 lines) "a.aplc"' ':Bad2' ':Pragma Line 100 "a.aplc"' ':Pragma Line 200 "a.aplc"' '' ':Bad3' ':EndClass'
|      ∧
      ⍝ a pragma's own line is mapped by the pragma before it
      ⎕FIX ':Class PL' ':Pragma Line 3 "a.aplc"' ':Pragma Line' ':EndClass'
a.aplc(3,12) : error AC0056: line pragma must include line number ":Pragma Line" 
|                                                                               ^
Complete: 1 error.
DOMAIN ERROR: line pragma must include line number
|      ⎕FIX':Class PL' ':Pragma Line 3 "a.aplc"' ':Pragma Line' ':EndClass'
|      ∧
      ⍝ a script fixed without errors keeps its pragma lines in its source
      ⎕FIX ':Class PL' ':Pragma Line 1 "q.aplc"' '∇Go' '∇' ':EndClass'
      ⎕SRC PL
 :Class PL  :Pragma Line 1 "q.aplc"  ∇Go  ∇  :EndClass 
