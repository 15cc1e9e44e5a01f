#! -q
      ⍝ an empty class, and one ended by the wrong terminator: reported, not installed
      ⎕FIX ':Class K' ':EndClass' ⋄ ⎕NC 'K'
9
      ⎕FIX ':Class K2' ':EndNamespace'
line(1,1) : error AC0074: cannot terminate this definition with :EndNamespace ":EndNamespace" 
|                                                                                ^
Complete: 1 error.
DOMAIN ERROR: cannot terminate this definition with :EndNamespace
|      ⎕FIX':Class K2' ':EndNamespace'
|      ∧
      ⎕NC 'K2'
0
      ⍝ several objects: the names, the one fixed last first; one object only
      r←2 ⎕FIX ':Namespace a' 'v←1' ':EndNamespace' ':Namespace b' 'v←2' ':EndNamespace' ⋄ r ⋄ a.v b.v
 b  a 
1 2
      ⍝ each keeps its own lines, the first one too
      ⎕SRC a
 :Namespace a  v←1  :EndNamespace 
      ⎕SRC b
 :Namespace b  v←2  :EndNamespace 
      1 ⎕FIX ':Namespace a' ':EndNamespace' ':Namespace b' ':EndNamespace'
line(2,0) : error AC0064: statements are not permitted outside of a definition ":Namespace b" 
|                                                                                ^
Complete: 1 error.
DOMAIN ERROR: statements are not permitted outside of a definition
|      1 ⎕FIX':Namespace a' ':EndNamespace' ':Namespace b' ':EndNamespace'
|        ∧
      ⍝ nothing but blanks and comments
      1 ⎕FIX '' '  ⍝ nothing'
DOMAIN ERROR: There were errors processing the script
|      1 ⎕FIX'' '  ⍝ nothing'
|        ∧
      ⍴2 ⎕FIX '' '  ⍝ nothing'
0
      ⍝ a function's lines: defined, and then refused unless several objects are fixed
      ⎕FIX 'r←sq x' 'r←x×x'
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX'r←sq x' 'r←x×x'
|      ∧
      sq 3
9
      ⊃2 ⎕FIX 'r←cube x' 'r←x*3'
cube
      ⍝ arguments
      ⎕FIX 'abc'
DOMAIN ERROR: The prefix "file://" was expected
|      ⎕FIX'abc'
|      ∧
      (1 1⍴1) ⎕FIX ':Namespace a' ':EndNamespace'
RANK ERROR
|      (1 1⍴1)⎕FIX':Namespace a' ':EndNamespace'
|             ∧
      1.5 ⎕FIX ':Namespace a' ':EndNamespace'
DOMAIN ERROR
|      1.5 ⎕FIX':Namespace a' ':EndNamespace'
|          ∧
      ⎕FIX 2 2⍴⊂'ab'
RANK ERROR
|      ⎕FIX 2 2⍴⊂'ab'
|      ∧
      ⎕FIX ':Namespace a' 1
DOMAIN ERROR
|      ⎕FIX':Namespace a' 1
|      ∧
      ⎕FIX ':Namespace a' (2 2⍴'ab')
RANK ERROR
|      ⎕FIX':Namespace a'(2 2⍴'ab')
|      ∧
      ⎕FIX ':Namespace a' (⊂⊂'ab')
DOMAIN ERROR
|      ⎕FIX':Namespace a'(⊂⊂'ab')
|      ∧
      ⍝ headers and terminators
      ⎕FIX ':Class A:A' ':EndClass'
line(0,9) : error AC0032: recursive class definitions not permitted ":Class A:A" 
|                                                                              ^
Complete: 1 error.
DOMAIN ERROR: recursive class definitions not permitted
|      ⎕FIX':Class A:A' ':EndClass'
|      ∧
      ⎕FIX ':Class U' '∇f' '∇' ':Using System' ':EndClass'
line(3,1) : error AC0063: :Using or :Access must appear before all other statements in a class definition ":Using System" 
|                                                                                                            ^
Complete: 1 error.
DOMAIN ERROR: :Using or :Access must appear before all other statements in a class definition
|      ⎕FIX':Class U' '∇f' '∇' ':Using System' ':EndClass'
|      ∧
      ⎕FIX ':Class M' '∇f' '∇'
line(3,0) : error AC0083: namespace, class, or interface not terminated
Complete: 1 error.
DOMAIN ERROR: namespace, class, or interface not terminated
|      ⎕FIX':Class M' '∇f' '∇'
|      ∧
      ⎕FIX ':Class B' ':EndClass' ⋄ ⎕FIX ':Interface I' ':EndInterface'
      ⎕FIX ':Class T:B I' ':EndClass'
line(0,11) : error AC0030: invalid base class or interface declaration ":Class T:B I" 
|                                                                                   ^
Complete: 1 error.
DOMAIN ERROR: invalid base class or interface declaration
|      ⎕FIX':Class T:B I' ':EndClass'
|      ∧
      ⎕FIX ':Class T:B,B' ':EndClass'
line(0,11) : error AC0031: only interfaces can be declared after the base class ":Class T:B,B" 
|                                                                                            ^
Complete: 1 error.
DOMAIN ERROR: only interfaces can be declared after the base class
|      ⎕FIX':Class T:B,B' ':EndClass'
|      ∧
      ⎕FIX ':Namespace S' ':EndClass'
line(1,1) : error AC0075: cannot terminate this definition with :EndClass ":EndClass" 
|                                                                            ^
Complete: 1 error.
DOMAIN ERROR: cannot terminate this definition with :EndClass
|      ⎕FIX':Namespace S' ':EndClass'
|      ∧
      ⎕FIX ':Namespace S' ':End' ':EndNamespace'
line(1,1) : error AC0077: cannot terminate this definition with :End ":End" 
|                                                                       ^
Complete: 1 error.
DOMAIN ERROR: cannot terminate this definition with :End
|      ⎕FIX':Namespace S' ':End' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace S' ':Section' ':Section' ':EndSection' ':EndNamespace'
      ⎕FIX ':Namespace S' ':EndSection' ':EndNamespace'
line(1,1) : error AC0122: cannot terminate this definition with :EndSection ":EndSection" 
|                                                                              ^
Complete: 1 error.
DOMAIN ERROR: cannot terminate this definition with :EndSection
|      ⎕FIX':Namespace S' ':EndSection' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace S' ':Nonsense' ':EndNamespace'
line(1,1) : error AC0037: unrecognised keyword encountered ":Nonsense" 
|                                                             ^
Complete: 1 error.
DOMAIN ERROR: unrecognised keyword encountered
|      ⎕FIX':Namespace S' ':Nonsense' ':EndNamespace'
|      ∧
      ⍝ what the pre-scan refuses: quotes, dels, diamonds after :Field
      ⎕FIX ':Namespace S' 'x←''abc' ':EndNamespace'
line(1,6) : error AC0109: unbalanced quotes detected "x←'abc" 
|                                                            ^
Complete: 1 error.
DOMAIN ERROR: unbalanced quotes detected
|      ⎕FIX':Namespace S' 'x←''abc' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace S' '∇f' '∇g' '∇' ':EndNamespace'
line(2,0) : error AC0084: mismatched dels in definition "∇g" 
|                                                         ^
Complete: 1 error.
DOMAIN ERROR: mismatched dels in definition
|      ⎕FIX':Namespace S' '∇f' '∇g' '∇' ':EndNamespace'
|      ∧
      ⎕FIX ':Class S' ':Field Public X←1 ⋄ Y←2' ':EndClass'
line(1,18) : error AC0102: diamonds are not permitted in this expression ":Field Public X←1 ⋄ Y←2" 
|                                                                                            ^
Complete: 1 error.
DOMAIN ERROR: diamonds are not permitted in this expression
|      ⎕FIX':Class S' ':Field Public X←1 ⋄ Y←2' ':EndClass'
|      ∧
      ⎕FIX ':Namespace S' '∇f' ':EndNamespace'
line(1,0) : error AC0042: function not terminated "∇f" 
|                                                   ^
Complete: 1 error.
DOMAIN ERROR: function not terminated
|      ⎕FIX':Namespace S' '∇f' ':EndNamespace'
|      ∧
      ⍝ a del in a comment or in a dfn's braces is no del
      ⎕FIX ':Namespace S' '⍝ ∇' 'g←{' '⍝ ∇ in braces' '⍵}' '∇r←f x' 'r←g x' '∇' ':EndNamespace' ⋄ S.f 5
5
      ⍝ statements: executed in the space; a failing one names its error
      ⎕FIX ':Namespace S' 'x←2+3' 'y←÷0' ':EndNamespace'
line(2,0) : error AC0008: error (DOMAIN ERROR) executing line "y←÷0" 
|                                                               ^
Complete: 1 error.
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Namespace S' 'x←2+3' 'y←÷0' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace S' 'x←2+3' 'y←x×2' ':EndNamespace' ⋄ S.(x y)
5 10
      ⎕FIX ':Namespace S' 'd←{' 'unclosed' ':EndNamespace'
line(1,0) : error AC0008: error (SYNTAX ERROR) executing line "d←{" 
|                                                               ^
line(2,0) : error AC0008: error (VALUE ERROR) executing line "unclosed" 
|                                                              ^
Complete: 2 errors.
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Namespace S' 'd←{' 'unclosed' ':EndNamespace'
|      ∧
      ⍝ interfaces hold no statements and no implementations
      ⎕FIX ':Interface J' 'x←1' ':EndInterface'
line(1,0) : error AC0038: statement not permitted in an interface "x←1" 
|                                                                   ^
Complete: 1 error.
DOMAIN ERROR: statement not permitted in an interface
|      ⎕FIX':Interface J' 'x←1' ':EndInterface'
|      ∧
      ⎕FIX ':Interface J' '∇f' 'x←1' '∇' ':EndInterface'
line(2,0) : error AC0041: implementation in an interface is not allowed "x←1" 
|                                                                         ^
Complete: 1 error.
DOMAIN ERROR: implementation in an interface is not allowed
|      ⎕FIX':Interface J' '∇f' 'x←1' '∇' ':EndInterface'
|      ∧
      ⎕FIX ':Interface J' ':Class C' ':EndClass' ':EndInterface'
line(1,1) : error AC0065: item not permitted in an interface ":Class C" 
|                                                               ^
Complete: 1 error.
DOMAIN ERROR: item not permitted in an interface
|      ⎕FIX':Interface J' ':Class C' ':EndClass' ':EndInterface'
|      ∧
      ⍝ ⎕SRC: the lines of a script; of a class nested in a namespace script only its own
      ⎕FIX ':Namespace Outer' 'v←1' ':Class Inner' '∇r←Who x' ':Access Public Shared' 'r←x' '∇' ':EndClass' ':EndNamespace'
      ⍪⎕SRC Outer
 :Namespace Outer      
 v←1                   
 :Class Inner          
 ∇r←Who x              
 :Access Public Shared 
 r←x                   
 ∇                     
 :EndClass             
 :EndNamespace         
      ⍪⎕SRC Outer.Inner
 :Class Inner          
 ∇r←Who x              
 :Access Public Shared 
 r←x                   
 ∇                     
 :EndClass             
      Outer.Inner.Who 'inner'
inner
      ⎕SRC 3
DOMAIN ERROR
|      ⎕SRC 3
|      ∧
      ⎕SRC 'Outer'
DOMAIN ERROR
|      ⎕SRC'Outer'
|      ∧
      ⎕SRC ⎕NS ''
NONCE ERROR
|      ⎕SRC ⎕NS''
|      ∧
