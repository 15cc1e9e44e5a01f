#! -q
      ⍝ a class with a field and a constructor
      ⎕FIX ':Class Point' ':Field Public X←0' ':Field Public Y←0' '∇Make xy' ':Implements Constructor' ':Access Public' 'X←⊃xy' 'Y←2⊃xy' '∇' ':EndClass'
      p←⎕NEW Point (3 4) ⋄ p.(X Y)
3 4
      q←⎕NEW Point (5 6) ⋄ q.X p.X
5 3
      ⍝ the constructor is chosen by the argument: none, a single name, a strand of names
      ⎕FIX ':Class K' ':Field Public Got←''''' '∇Nil' ':Implements Constructor' ':Access Public' 'Got←''niladic''' '∇' '∇Two(a b)' ':Implements Constructor' ':Access Public' 'Got←''two''' '∇' '∇Three(a b c)' ':Implements Constructor' ':Access Public' 'Got←''three''' '∇' ':EndClass'
      (⎕NEW K).Got
niladic
      (⎕NEW K (1 2)).Got
two
      (⎕NEW K (1 2 3)).Got
three
      ⎕NEW K (1 2 3 4)
LENGTH ERROR: No matching constructor
|      ⎕NEW K(1 2 3 4)
|      ∧
      ⎕FIX ':Class N' '∇Nil' ':Implements Constructor' ':Access Public' '∇' ':EndClass'
      ⎕NEW N 5
LENGTH ERROR: No matching constructor
|      ⎕NEW N 5
|      ∧
      ⎕NEW N 1 2 3
LENGTH ERROR
|      ⎕NEW N 1 2 3
|      ∧
      ⎕NEW 2 2⍴N 1 2 3
RANK ERROR
|      ⎕NEW 2 2⍴N 1 2 3
|      ∧
      ⍝ fields: readonly, shared and private ones
      ⎕FIX ':Class F' ':Field Public ReadOnly R←7' ':Field Public Shared S←1' ':Field Private H←2' ':Field Public Instance I←''init''' '∇r←GetH' ':Access Public' 'r←H' '∇' ':EndClass'
      f←⎕NEW F ⋄ f.R f.S f.I
7 1  init 
      f.R←8
SYNTAX ERROR
|      f.R←8
|         ∧
      f.R
7
      f.H
VALUE ERROR: Undefined name: H
|      f.H
|        ∧
      f.GetH
2
      g←⎕NEW F ⋄ g.I←'changed' ⋄ f.I g.I
 init  changed 
      ⍝ part of a field's value stored into: indexed, selective and modified, from outside and inside
      ⎕FIX ':Class FS' ':Field Public V←1 2 3' ':Field Public M←2 2⍴⍳4' ':Field Public ReadOnly R←1 2' ':Field Public Shared S←10 20' ':Field Public N' '∇Go' ':Access Public' 'V[1]←7 ⋄ (2⊃V)←8 ⋄ V[3]+←1' '∇' ':EndClass'
      a←⎕NEW FS ⋄ b←⎕NEW FS
      a.V[1]←9 ⋄ (2⊃a.V)←5 ⋄ (¯1↑a.V)←0 ⋄ a.M[2;]←0 ⋄ a.V a.M b.V
 9 5 0  1 2  1 2 3 
|        0 0        
      a.V[1 1 2]+←1 ⋄ (⊃a.V)×←2 ⋄ a.V
22 6 0
      a.Go ⋄ a.V
7 8 1
      keep←a.V ⋄ a.V[1]←0 ⋄ keep a.V
 7 8 1  0 8 1 
      a.S[1]←11 ⋄ b.S
11 20
      ⍝ a readonly field, an index outside, a field without a value: nothing changes
      a.R[1]←5
SYNTAX ERROR
|      a.R[1]←5
|            ∧
      (1↑a.R)←5
SYNTAX ERROR
|      (1↑a.R)←5
|             ∧
      a.R[1]+←5
SYNTAX ERROR
|      a.R[1]+←5
|            ∧
      a.V[9]←1
INDEX ERROR
|      a.V[9]←1
|         ∧
      a.R a.V
 1 2  0 8 1 
      a.N[1]←1
VALUE ERROR: Undefined name: N
|      a.N[1]←1
|         ∧
      ⍝ a field whose initialiser fails, and fields without a name or with something after it
      ⎕FIX ':Class F2' ':Field Public X←÷0' ':EndClass'
line(1,16) : error AC0043: error initializing field ":Field Public X←÷0" 
|                                                                     ^
Complete: 1 error.
DOMAIN ERROR: error initializing field
|      ⎕FIX':Class F2' ':Field Public X←÷0' ':EndClass'
|      ∧
      ⎕FIX ':Class F2' ':Field Public' ':EndClass'
line(1,13) : error AC0044: a field must have a name ":Field Public" 
|                                                                  ^
Complete: 1 error.
DOMAIN ERROR: a field must have a name
|      ⎕FIX':Class F2' ':Field Public' ':EndClass'
|      ∧
      ⎕FIX ':Class F2' ':Field Public X+1' ':EndClass'
line(1,15) : error AC0045: only initializer available after field name ":Field Public X+1" 
|                                                                                       ^
Complete: 1 error.
DOMAIN ERROR: only initializer available after field name
|      ⎕FIX':Class F2' ':Field Public X+1' ':EndClass'
|      ∧
      ⎕FIX ':Class F2' ':Field Public X←' ':EndClass'
line(1,16) : error AC0088: an empty field initializer was encountered ":Field Public X←" 
|                                                                                       ^
Complete: 1 error.
DOMAIN ERROR: an empty field initializer was encountered
|      ⎕FIX':Class F2' ':Field Public X←' ':EndClass'
|      ∧
      ⎕FIX ':Namespace F2' ':Field Public X←1' ':EndNamespace'
line(1,1) : error AC0062: statement not expected at this location ":Field Public X←1" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: statement not expected at this location
|      ⎕FIX':Namespace F2' ':Field Public X←1' ':EndNamespace'
|      ∧
      ⍝ a field's type comes before its name
      ⎕FIX ':Class F3' ':Field Public Int32 X←5' ':EndClass' ⋄ (⎕NEW F3).X
5
      ⍝ methods: public and private, instance and shared
      ⎕FIX ':Class Calc' ':Field Public Base←10' '∇r←Add x' ':Access Public' 'r←Base+x' '∇' '∇r←Twice x' ':Access Public Shared' 'r←2×x' '∇' '∇r←hidden x' 'r←x' '∇' ':EndClass'
      c←⎕NEW Calc ⋄ c.Add 5
15
      Calc.Twice 21
42
      c.hidden 1
VALUE ERROR: Undefined name: hidden
|      c.hidden 1
|        ∧
      Calc.Add 1
VALUE ERROR
|      Calc.Add 1
|           ∧
      ⍝ a derived class: the base's members, ⎕BASE
      ⎕FIX ':Class Base' '∇r←Who x' ':Access Public' 'r←''base''' '∇' '∇r←Both x' ':Access Public' 'r←''base''' '∇' ':EndClass'
      ⎕FIX ':Class Derived:Base' '∇r←Who x' ':Access Public' 'r←''derived''' '∇' '∇r←Both x' ':Access Public' 'r←(⎕BASE.Both x) ''derived''' '∇' ':EndClass'
      d←⎕NEW Derived ⋄ d.Who 0
derived
      d.Both 0
 base  derived 
      ⍝ ⎕BASE stands only before one member name
      ⎕FIX ':Class Derived2:Base' '∇r←Bare' ':Access Public' 'r←⎕BASE' '∇' '∇r←Deep' ':Access Public' 'r←⎕BASE.Who.x' '∇' ':EndClass'
      d2←⎕NEW Derived2
      d2.Bare
SYNTAX ERROR
Bare[2] r←⎕BASE
|          ∧
      )RESET
      d2.Deep
SYNTAX ERROR
Deep[2] r←⎕BASE.Who.x
|          ∧
      )RESET
      ⎕BASE
SYNTAX ERROR
|      ⎕BASE
|      ∧
      ⍝ destructors: the derived class's first, then the base's, once each
      ⎕FIX ':Class DB' '∇Gone' ':Implements Destructor' '⎕←''base gone''' '∇' ':EndClass'
      ⎕FIX ':Class DD:DB' '∇Gone' ':Implements Destructor' '⎕←''derived gone''' '∇' ':EndClass'
      x←⎕NEW DD ⋄ ⎕EX 'x'
derived gone
base gone
      ⍝ constructors and destructors that cannot be
      ⎕FIX ':Class E' '∇r←a Make x' ':Implements Constructor' ':Access Public' '∇' ':EndClass'
line(1,0) : error AC0066: this function cannot return a result "∇r←a Make x" 
|                                                                ^
line(1,0) : error AC0067: this function cannot take a left argument "∇r←a Make x" 
|                                                                     ^
Complete: 2 errors.
DOMAIN ERROR: this function cannot return a result
|      ⎕FIX':Class E' '∇r←a Make x' ':Implements Constructor' ':Access Public' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇Make x' ':Implements Constructor' ':Access Public Shared' '∇' ':EndClass'
line(1,0) : error AC0071: a constructor cannot be shared "∇Make x" 
|                                                          ^
Complete: 1 error.
DOMAIN ERROR: a constructor cannot be shared
|      ⎕FIX':Class E' '∇Make x' ':Implements Constructor' ':Access Public Shared' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇Make x' ':Implements Constructor' '∇' ':EndClass'
line(1,0) : error AC0070: a constructor cannot be private "∇Make x" 
|                                                           ^
Complete: 1 error.
DOMAIN ERROR: a constructor cannot be private
|      ⎕FIX':Class E' '∇Make x' ':Implements Constructor' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇Done' ':Implements Destructor' ':Access Public' '∇' ':EndClass'
line(1,0) : error AC0069: a destructor cannot be public "∇Done" 
|                                                         ^
Complete: 1 error.
DOMAIN ERROR: a destructor cannot be public
|      ⎕FIX':Class E' '∇Done' ':Implements Destructor' ':Access Public' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇r←Done x' ':Implements Destructor' '∇' ':EndClass'
line(1,0) : error AC0066: this function cannot return a result "∇r←Done x" 
|                                                                ^
line(1,0) : error AC0068: this function cannot take an argument "∇r←Done x" 
|                                                                 ^
Complete: 2 errors.
DOMAIN ERROR: this function cannot return a result
|      ⎕FIX':Class E' '∇r←Done x' ':Implements Destructor' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇Done' ':Implements Destructor' ':Access Shared' '∇' ':EndClass'
line(1,0) : error AC0072: a destructor cannot be shared "∇Done" 
|                                                         ^
Complete: 1 error.
DOMAIN ERROR: a destructor cannot be shared
|      ⎕FIX':Class E' '∇Done' ':Implements Destructor' ':Access Shared' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇r←(f op) x' ':Access Public' 'r←f x' '∇' ':EndClass'
line(1,0) : error AC0073: public operators are not permitted "∇r←(f op) x" 
|                                                              ^
Complete: 1 error.
DOMAIN ERROR: public operators are not permitted
|      ⎕FIX':Class E' '∇r←(f op) x' ':Access Public' 'r←f x' '∇' ':EndClass'
|      ∧
      ⍝ member statements
      ⎕FIX ':Class E' '∇f' ':Access Public Public' '∇' ':EndClass'
line(2,1) : error AC0081: :Access types can only be specified once ":Access Public Public" 
|                                                                     ^
Complete: 1 error.
DOMAIN ERROR: :Access types can only be specified once
|      ⎕FIX':Class E' '∇f' ':Access Public Public' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇f' ':Access Public Private' '∇' ':EndClass'
line(2,1) : error AC0021: conflicting attributes given, cannot specify Public with Private ":Access Public Private" 
|                                                                                             ^
line(2,1) : error AC0021: conflicting attributes given, cannot specify Private with Public ":Access Public Private" 
|                                                                                             ^
Complete: 2 errors.
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Class E' '∇f' ':Access Public Private' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇f' ':Access Nonsense' '∇' ':EndClass'
line(2,1) : error AC0015: bad access type ":Access Nonsense" 
|                                            ^
Complete: 1 error.
DOMAIN ERROR: bad access type
|      ⎕FIX':Class E' '∇f' ':Access Nonsense' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇f' ':Implements Nonsense' '∇' ':EndClass'
line(2,1) : error AC0016: bad implements type ":Implements Nonsense" 
|                                                ^
Complete: 1 error.
DOMAIN ERROR: bad implements type
|      ⎕FIX':Class E' '∇f' ':Implements Nonsense' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇Make' ':Implements Constructor :Bass 1' ':Access Public' '∇' ':EndClass'
line(2,1) : error AC0020: : base expected ":Implements Constructor :Bass 1" 
|                                            ^
Complete: 1 error.
DOMAIN ERROR: : base expected
|      ⎕FIX':Class E' '∇Make' ':Implements Constructor :Bass 1' ':Access Public' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇f' ':Implements Trigger * x' '∇' ':EndClass'
line(2,1) : error AC0022: invalid trigger target name[s] ":Implements Trigger * x" 
|                                                           ^
Complete: 1 error.
DOMAIN ERROR: invalid trigger target name[s]
|      ⎕FIX':Class E' '∇f' ':Implements Trigger * x' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class E' '∇f' ':Frobnicate' '∇' ':EndClass'
line(2,1) : error AC0037: unrecognised keyword encountered ":Frobnicate" 
|                                                             ^
Complete: 1 error.
DOMAIN ERROR: unrecognised keyword encountered
|      ⎕FIX':Class E' '∇f' ':Frobnicate' '∇' ':EndClass'
|      ∧
      ⍝ a name defined twice in one space
      ⎕FIX ':Namespace E' 'f←{⍵}' '∇f' '∇' ':EndNamespace'
line(2,0) : error AC0039: name "f" already has a value "∇f" 
|                                                        ^
Complete: 1 error.
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Namespace E' 'f←{⍵}' '∇f' '∇' ':EndNamespace'
|      ∧
      ⍝ :Include copies a namespace's functions; a class cannot be included
      'Tools' ⎕NS '' ⋄ Tools.⎕FX 'r←Inc x' 'r←x+1'
Inc
      ⎕FIX ':Class UsesTools' ':Include Tools' '∇r←Go x' ':Access Public' 'r←Inc x' '∇' ':EndClass'
      (⎕NEW UsesTools).Go 1
2
      ⎕FIX ':Class UsesTools' ':Include Point' ':EndClass'
line(1,9) : error AC0059: include target can only be a namespace ":Include Point" 
|                                                                           ^
Complete: 1 error.
DOMAIN ERROR: include target can only be a namespace
|      ⎕FIX':Class UsesTools' ':Include Point' ':EndClass'
|      ∧
      ⎕FIX ':Class UsesTools' ':Include' ':EndClass'
line(1,8) : error AC0061: no include target specified ":Include" 
|                                                               ^
Complete: 1 error.
DOMAIN ERROR: no include target specified
|      ⎕FIX':Class UsesTools' ':Include' ':EndClass'
|      ∧
      ⎕FIX ':Namespace UsesTools' ':Include Tools' ':EndNamespace'
line(1,1) : error AC0101: :Include can only be used in a class definition ":Include Tools" 
|                                                                            ^
Complete: 1 error.
DOMAIN ERROR: :Include can only be used in a class definition
|      ⎕FIX':Namespace UsesTools' ':Include Tools' ':EndNamespace'
|      ∧
      ⍝ a simple property with get and set accessors, named after their roles
      ⎕FIX ':Class Temp' ':Field Private C←0' ':Property Fahrenheit' ':Access Public' '∇r←Get' 'r←32+C×9÷5' '∇' '∇Set v' 'C←(v.NewValue-32)×5÷9' '∇' ':EndProperty' '∇r←Celsius' ':Access Public' 'r←C' '∇' ':EndClass'
      t←⎕NEW Temp ⋄ t.Fahrenheit
32
      t.Fahrenheit←212 ⋄ t.Fahrenheit
212
      ⍝ property blocks that cannot be
      ⎕FIX ':Class P' ':Property Keyed Simple X' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
line(1,16) : error AC0051: contradictory property type specified ":Property Keyed Simple X" 
|                                                                                  ^
Complete: 1 error.
DOMAIN ERROR: contradictory property type specified
|      ⎕FIX':Class P' ':Property Keyed Simple X' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property Keyed Keyed X' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
line(1,16) : error AC0050: duplicate property type specified ":Property Keyed Keyed X" 
|                                                                              ^
Complete: 1 error.
DOMAIN ERROR: duplicate property type specified
|      ⎕FIX':Class P' ':Property Keyed Keyed X' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property Frob X' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndClass'
line(1,10) : error AC0052: unrecognized property type ":Property Frob X" 
|                                                                 ^
line(1,15) : error AC0012: invalid character ":Property Frob X" 
|                                                             ^
Complete: 2 errors.
DOMAIN ERROR: unrecognized property type
|      ⎕FIX':Class P' ':Property Frob X' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property Numbered X' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
line(5,0) : error AC0098: this property type must implement a "shape" function ":EndProperty" 
|                                                                                ^
Complete: 1 error.
DOMAIN ERROR: this property type must implement a "shape" function
|      ⎕FIX':Class P' ':Property Numbered X' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property X' '∇r←Get' 'r←1' '∇' '∇r←Shape' 'r←1' '∇' ':EndProperty' ':EndClass'
line(8,0) : error AC0097: this property type should not implement a "shape" function ":EndProperty" 
|                                                                                      ^
Complete: 1 error.
DOMAIN ERROR: this property type should not implement a "shape" function
|      ⎕FIX':Class P' ':Property X' '∇r←Get' 'r←1' '∇' '∇r←Shape' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property Keyed X' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndClass'
line(2,0) : error AC0107: this function needs to take an argument "∇r←Get" 
|                                                                   ^
Complete: 1 error.
DOMAIN ERROR: this function needs to take an argument
|      ⎕FIX':Class P' ':Property Keyed X' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property Default A,B' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
line(5,0) : error AC0096: a default property can only implement one named property ":EndProperty" 
|                                                                                    ^
Complete: 1 error.
DOMAIN ERROR: a default property can only implement one named property
|      ⎕FIX':Class P' ':Property Default A,B' '∇r←Get x' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property X' ':EndProperty' ':EndClass'
line(2,1) : error AC0048: invalid or empty property declaration ":EndProperty" 
|                                                                  ^
Complete: 1 error.
DOMAIN ERROR: invalid or empty property declaration
|      ⎕FIX':Class P' ':Property X' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property X' '∇r←Fetch' 'r←1' '∇' ':EndProperty' ':EndClass'
line(2,0) : error AC0047: invalid property function header "∇r←Fetch" 
|                                                            ^
Complete: 1 error.
DOMAIN ERROR: invalid property function header
|      ⎕FIX':Class P' ':Property X' '∇r←Fetch' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property X' ':Access Public' ':Access Private' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndClass'
line(3,1) : error AC0034: duplicate access statements not permitted ":Access Private" 
|                                                                      ^
Complete: 1 error.
DOMAIN ERROR: duplicate access statements not permitted
|      ⎕FIX':Class P' ':Property X' ':Access Public' ':Access Private' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⎕FIX ':Class P' ':Property' ':EndClass'
line(1,9) : error AC0078: incomplete :Property declaration ":Property" 
|                                                                     ^
Complete: 1 error.
DOMAIN ERROR: incomplete :Property declaration
|      ⎕FIX':Class P' ':Property' ':EndClass'
|      ∧
      ⎕FIX ':Namespace P' ':Property X' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndNamespace'
line(1,1) : error AC0062: statement not expected at this location ":Property X" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: statement not expected at this location
|      ⎕FIX':Namespace P' ':Property X' '∇r←Get' 'r←1' '∇' ':EndProperty' ':EndNamespace'
|      ∧
      ⍝ a fifth accessor leaves the block unterminated
      ⎕FIX ':Class P' ':Property X' '∇r←Get' '∇' '∇Set v' '∇' '∇r←Validate v' '∇' '∇Changed v' '∇' '∇r←Coerce v' '∇' ':EndProperty' ':EndClass'
line(10,0) : error AC0049: property not terminated "∇r←Coerce v" 
|                                                    ^
Complete: 1 error.
DOMAIN ERROR: property not terminated
|      ⎕FIX':Class P' ':Property X' '∇r←Get' '∇' '∇Set v' '∇' '∇r←Validate v' '∇' '∇Changed v' '∇' '∇r←Coerce v' '∇' ':EndProperty' ':EndClass'
|      ∧
      ⍝ two properties served by one accessor, named after the first
      ⎕FIX ':Class P' ':Property A,B' ':Access Public' '∇r←Get' 'r←''ab''' '∇' ':EndProperty' ':EndClass'
      o←⎕NEW P ⋄ o.A o.B
 ab  ab 
      ⍝ interfaces: named after the base class or in its place (their members left out are warned about)
      ⎕FIX ':Interface Shape' '∇r←Area' '∇' ':EndInterface'
      ⎕FIX ':Class Plain' ':EndClass' ⋄ ⎕FIX ':Class Sq:Plain,Shape' ':EndClass' ⋄ ⎕FIX ':Class Sq2:Shape' ':EndClass'
line(1,9) : warning AC0110: interface method "Shape.Area" has not been implemented ":EndClass" 
|                                                                                             ^
line(1,9) : warning AC0110: interface method "Shape.Area" has not been implemented ":EndClass" 
|                                                                                             ^
      (⎕CLASS ⎕NEW Sq)≡(Sq Shape)(,Plain)
1
      (⎕CLASS ⎕NEW Sq2)≡,⊂Sq2 Shape
1
      ⍝ in the class itself only shared members serve: an instance field is an access error, an instance method undefined
      ⎕FIX ':Class K' ':Field Public Shared Made←0' ':Field Public X←0' '∇Make' ':Implements Constructor' ':Access Public' 'X←7' '∇' '∇r←Peek x' ':Access Public Shared' 'r←X' '∇' '∇r←Inst x' ':Access Public' 'r←x' '∇' '∇r←Sh x' ':Access Public Shared' 'r←x' '∇' '∇r←TryInst x' ':Access Public Shared' 'r←Inst x' '∇' '∇r←TrySh x' ':Access Public Shared' 'r←Sh x' '∇' ':EndClass'
      K.Peek 0
SYNTAX ERROR: Access error: Cannot access instance field from within a class
Peek[2] r←X
|          ∧
      )RESET
      K.TryInst 1
VALUE ERROR
TryInst[2] r←Inst x
|             ∧
      )RESET
      K.TrySh 2
2
      K.Made←5 ⋄ K.Made (⎕NEW K).Made
5 5
      ⍝ the fill item of an empty vector of instances is an instance made by the niladic constructor
      e←0↑⎕NEW K ⋄ (⊃e).X ⋄ (⎕CLASS ⊃e)≡,⊂,K
7
1
      ⍝ fields of the object assigned from its own functions: stranded, and modified; a readonly one refused before any is set
      ⎕FIX ':Class Ctr' ':Field Public Shared Count←0' ':Field Public X←0' ':Field Public Y←0' ':Field Public Readonly R←5' '∇Make' ':Implements Constructor' ':Access Public' 'Count+←1' '(X Y)←10 20' '∇' '∇Bump' ':Access Public' 'X+←1 ⋄ Y×←2' '∇' '∇Both v' ':Access Public' '(X Y)←v' '∇' '∇Bad' ':Access Public' '(X R)←1 2' '∇' '∇Fix' ':Access Public' 'R+←1' '∇' '∇r←Pair' ':Access Public' 'r←(X Y)←3 4' '∇' ':EndClass'
      a←⎕NEW Ctr ⋄ b←⎕NEW Ctr
      Ctr.Count a.Count
2 2
      a.(X Y)
10 20
      a.Bump ⋄ a.(X Y)
11 40
      a.Both 7 ⋄ a.(X Y)
7 7
      a.Both 1 2 3
LENGTH ERROR
Both[2] (X Y)←v
|             ∧
      )reset
      a.Bad
SYNTAX ERROR
Bad[2] (X R)←1 2
|            ∧
      )reset
      a.(X R)
7 5
      a.Fix
SYNTAX ERROR
Fix[2] R+←1
|        ∧
      )reset
      a.R
5
      a.Pair
3 4
      b.(X Y)
10 20
      ⍝ an instance that holds itself, or holds what holds it, still goes when nothing else does
      ⎕FIX ':Class DC' '∇Gone' ':Implements Destructor' '⎕←''cycle gone''' '∇' ':EndClass'
      x←⎕NEW DC ⋄ x.me←x ⋄ ⎕EX 'x'
cycle gone
      ns←⎕NS '' ⋄ ns.i←⎕NEW DC ⋄ ns.i.back←ns ⋄ ⎕EX 'ns'
cycle gone
      y←⎕NEW DC ⋄ y.me←y ⋄ z←y ⋄ ⎕EX 'y' ⋄ 'kept'
kept
      ⎕EX 'z'
cycle gone
      ⍝ the fill item of an empty vector of instances is a new instance made by the class's niladic constructor
      ⎕FIX ':Class FK' ':Field Public Shared Made←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'V←42 ⋄ Made+←1' '∇' ':EndClass'
      k←⎕NEW FK ⋄ k.V←1
      f←⊃0⍴k ⋄ f.V FK.Made (f≡k) (FK≡⊃⊃⎕CLASS f)
42 2 0 1
