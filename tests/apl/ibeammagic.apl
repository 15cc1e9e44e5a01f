#! -q
#in a fresh directory
      ⍝ 666: a dfn's lines as C string literals between MAGIC( and );
      f←{⍺+⍵}
      666⌶'f'
 MAGIC(  "{⍺+⍵}"  ); 
      z←⎕FX 'g←{' '⍝ say "hi" \n é' '⍵×2' '}'
      ↑666⌶'g'
MAGIC(              
"g←{"               
"⍝ say \"hi\" \\n é"
"    ⍵×2"           
"}"                 
);                  
      ⍝ with ⍺ the text goes as UTF-8 to a new file, one line feed per line
      'magic.h'(666⌶)'g'
59 bytes written
      ⊃⎕NGET 'magic.h' 1
 MAGIC(  "g←{"  "⍝ say \"hi\" \\n é"  "    ⍵×2"  "}"  ); 
      'magic.h'(666⌶)'f'
File Exists
|      'magic.h'(666⌶)'f'
|               ∧
      ⊃⎕NGET 'magic.h' 1
 MAGIC(  "g←{"  "⍝ say \"hi\" \\n é"  "    ⍵×2"  "}"  ); 
      ⍝ ⍵ must name a function by a simple text
      v←3
      666⌶'v'
DOMAIN ERROR
|      666⌶'v'
|         ∧
      666⌶'nothere'
DOMAIN ERROR
|      666⌶'nothere'
|         ∧
      666⌶'f' 'g'
DOMAIN ERROR
|      666⌶'f' 'g'
|         ∧
      666⌶2 1⍴'f'
DOMAIN ERROR
|      666⌶2 1⍴'f'
|         ∧
