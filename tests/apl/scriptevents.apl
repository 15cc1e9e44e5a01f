#! -q
#in a fresh directory
      ⍝ an :Event statement makes its name an event member of the space (name class 8.1), public or private as its access says; reading it runs nothing (no function stands for it here)
      ⎕FIX ':Class K' ':Event Public Changed Int32 old, Int32 new' ':Event Shared Gone' ':Event Bool←Asked String why' '∇r←Names' ':Access Public Shared' 'r←⎕NL ¯8' '∇' ':EndClass'
      K.⎕NL 8
Asked  
Changed
Gone   
      K.⎕NC 'Changed' 'Gone' 'Asked' 'Names'
8.1 8.1 8.1 3.1
      K.Names
 Asked  Changed  Gone 
      i←⎕NEW K
      i.Changed
VALUE ERROR
|      i.Changed
|        ∧
      K.Gone
VALUE ERROR: Undefined name: Gone
|      K.Gone
|        ∧
      i.Asked
VALUE ERROR: Undefined name: Asked
|      i.Asked
|        ∧
      ⍝ the script keeps the statements: fixed again from its source, the class has the same events
      ↑⎕SRC K
:Class K                                  
:Event Public Changed Int32 old, Int32 new
:Event Shared Gone                        
:Event Bool←Asked String why              
∇r←Names                                  
:Access Public Shared                     
r←⎕NL ¯8                                  
∇                                         
:EndClass                                 
      ⎕FIX ⎕SRC K
      K.Names
 Asked  Changed  Gone 
      ⍝ a workspace saved and loaded keeps them
      )save ev
ev.vws saved TIME
      )clear
clear ws
      )load ev
DIR/ev.vws saved TIME
      K.Names
 Asked  Changed  Gone 
      )copy ev K
DIR/ev.vws saved TIME
      K.⎕NL 8
Asked  
Changed
Gone   
      ⍝ in a namespace script too; a declaration that is not sound is reported and the script not fixed
      ⎕FIX ':Namespace S' ':Event Tick' ':EndNamespace'
      S.⎕NL 8
Tick
      ⎕FIX ':Class B' ':Event Public 1x' ':EndClass'
line(1,1) : error AC0012: invalid character ":Event Public 1x" 
|                                              ^
Complete: 1 error.
DOMAIN ERROR: invalid character
|      ⎕FIX':Class B' ':Event Public 1x' ':EndClass'
|      ∧
