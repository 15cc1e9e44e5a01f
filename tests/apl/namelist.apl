#! -q
#in a fresh directory
      ⍝ names of every class: variables, functions, operators, a namespace
      Bob←3 ⋄ a←1 ⋄ b←'xy' ⋄ ⎕FX 'r←tf x' 'r←x' ⋄ ⎕FX 'r←(f Top) x' 'r←f x' ⋄ Ab←{⍺} ⋄ Bd←{⍺⍺ ⍵} ⋄ h←+/ ⋄ ns←⎕NS ''
tf
Top
      ⍝ a matrix in symbol-table order, by class
      ⎕NL 2
Bob
a  
b  
      ⎕NL 3
Ab
h 
tf
      ⎕NL 4
Bd 
Top
      ⎕NL 9
ns
      ⎕NL 3 2
Ab 
Bob
a  
b  
h  
tf 
      ⍝ a subclass selects only its own code
      ⎕NL 3.1
tf
      ⎕NL 3.2
Ab
      ⎕NL 3.3
h
      ⎕NL 4.2
Bd
      ⎕NL 2.1
Bob
a  
b  
      ⍝ the class number times 10 is truncated, after a factor that lifts a value just below an integer
      ⎕NL 3.19
tf
      ⎕NL 3.3-0.2
tf
      ⎕NL 2.06
Bob
a  
b  
      ⍝ classes that list nothing
      ⍴⎕NL 0
0 0
      ⍴⎕NL 14
0 0
      ⍴⎕NL 7
0 0
      ⍴⎕NL 25.6
0 0
      ⍴⎕NL ⍳0
0 0
      ⍝ initials on the left
      'AB' ⎕NL 3
Ab
      'aB' ⎕NL 2 3 4
Bd 
Bob
a  
      'B' ⎕NL 2 3 4
Bd 
Bob
      ⍴'' ⎕NL 3
0 0
      ⍴'Z' ⎕NL 2 3 4 9
0 0
      'b' ⎕NL 2
b
      ⍝ a negative class asks for a sorted vector, each name once
      ⎕NL ¯3 2
 Ab  Bob  a  b  h  tf 
      ⎕NL ¯2 ¯2 2
 Bob  a  b 
      ⍴⎕NL ¯2
3
      'b' ⎕NL ¯2 ¯3
 b 
      ⍴⎕NL ¯7
0
      ⍴⍴⎕NL ¯7
1
      ⍴⊃⎕NL ¯7
0
      ⍝ a space lists its own names
      ns.z←1
      ns.y←{⍵}
      ns.⎕NL 2 3
y
z
      ns.⎕NL ¯2 ¯3
 y  z 
      ⍝ erased names leave the lists
      ⎕EX 'a' 'Bob'
      ⎕NL 2
b
      ⍝ argument errors
      ⎕NL 'a'
DOMAIN ERROR
|      ⎕NL'a'
|      ∧
      ⎕NL 2 2⍴2
RANK ERROR
|      ⎕NL 2 2⍴2
|      ∧
      (2 2⍴'a') ⎕NL 2
RANK ERROR
|      (2 2⍴'a')⎕NL 2
|               ∧
      1 ⎕NL 2
DOMAIN ERROR
|      1 ⎕NL 2
|        ∧
      (⊂'ab') ⎕NL 2
DOMAIN ERROR
|      (⊂'ab')⎕NL 2
|             ∧
      ⍝ a variable bound to a value reference (here an external variable) is 2.6, not 2.1
      'ext' ⎕XT 'ev'
      ev←⍳3
      ⎕NL 2.1
b
      ⎕NL 2.6
ev
      ⎕NL 2
b 
ev
      ⎕NL ¯2.6 ¯2.1
 b  ev 
