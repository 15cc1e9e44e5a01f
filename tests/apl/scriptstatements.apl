#! -q
      ⍝ :Signature in a class member: [ResultType←] Name [Type name, ...], checked as the class is fixed
      ⎕FIX ':Class S1' '∇r←Add a' ':Signature Int32←Add Int32 x, System.Double y' ':Access Public' 'r←+/a' '∇' '∇Go' ':Signature Go' ':Access Public' '∇' '∇r←Ref a' ':Signature ⎕SE.T&←Ref A.B& q' ':Access Public Shared' 'r←a' '∇' ':EndClass'
      (⎕NEW S1).Add 1 2
3
      ⎕FIX ':Class S2' '∇r←F' ':Signature ←F' '∇' ':EndClass'
line(2,1) : error AC0014: return type not specified ":Signature ←F" 
|                                                      ^
Complete: 1 error.
DOMAIN ERROR: return type not specified
|      ⎕FIX':Class S2' '∇r←F' ':Signature ←F' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class S2' '∇r←F' ':Signature Int32 x←F' '∇' ':EndClass'
line(2,1) : error AC0013: invalid statement for return type ":Signature Int32 x←F" 
|                                                              ^
Complete: 1 error.
DOMAIN ERROR: invalid statement for return type
|      ⎕FIX':Class S2' '∇r←F' ':Signature Int32 x←F' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class S2' '∇r←F a' ':Signature F Int32 a, , b' '∇' ':EndClass'
line(2,1) : error AC0011: a type must be specified ":Signature F Int32 a, , b" 
|                                                     ^
Complete: 1 error.
DOMAIN ERROR: a type must be specified
|      ⎕FIX':Class S2' '∇r←F a' ':Signature F Int32 a, , b' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class S2' '∇r←F a' ':Signature F Int32 a; b' '∇' ':EndClass'
line(2,1) : error AC0012: invalid character ":Signature F Int32 a; b" 
|                                              ^
Complete: 1 error.
DOMAIN ERROR: invalid character
|      ⎕FIX':Class S2' '∇r←F a' ':Signature F Int32 a; b' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class S2' '∇r←F a' ':Signature 3' '∇' ':EndClass'
line(2,1) : error AC0012: invalid character ":Signature 3" 
|                                              ^
Complete: 1 error.
DOMAIN ERROR: invalid character
|      ⎕FIX':Class S2' '∇r←F a' ':Signature 3' '∇' ':EndClass'
|      ∧
      ⍝ a function name I.M makes the function implement member M of interface I
      ⎕FIX ':Interface Ish' '∇r←Area' '∇' '∇r←Side' '∇' ':EndInterface'
      ⎕FIX ':Class Sq:Ish' '∇r←A' ':Signature Int32←Ish.Area' ':Access Public' 'r←16' '∇' '∇r←S' ':Signature Int32←Ish.Side' ':Access Public' 'r←4' '∇' ':EndClass'
      s←⎕NEW Sq ⋄ c←Ish ⎕CLASS s ⋄ c.Area c.Side
16 4
      ⍝ unless :Implements Method named the member
      ⎕FIX ':Class Sq2:Ish' '∇r←A' ':Implements Method Ish.Side' ':Signature Int32←Ish.Area' ':Access Public' 'r←4' '∇' ':EndClass'
line(7,9) : warning AC0110: interface method "Ish.Area" has not been implemented ":EndClass" 
|                                                                                           ^
      s←⎕NEW Sq2 ⋄ c←Ish ⎕CLASS s ⋄ c.Side
4
      ⍝ outside a class the statement is not read
      ⎕FIX ':Namespace N1' '∇r←F' ':Signature ←F' 'r←1' '∇' ':EndNamespace'
      N1.F
1
      ⍝ an included function whose :Signature does not read
      ⎕FIX ':Namespace Inc' '∇r←G' ':Signature ←G' ':Access Public' 'r←7' '∇' '∇r←H' ':Signature Int32←H' ':Access Public' 'r←8' '∇' ':EndNamespace'
      ⎕FIX ':Class S3' ':Include Inc' ':EndClass'
line(1,9) : error AC0111: the included function "G" has an invalid :Signature statement ":Include Inc" 
|                                                                                                  ^
Complete: 1 error.
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Class S3' ':Include Inc' ':EndClass'
|      ∧
      Inc.⎕FX 'r←G' ':Signature Int32←G' ':Access Public' 'r←7'
G
      ⎕FIX ':Class S3' ':Include Inc' ':EndClass'
      (⎕NEW S3).(G H)
7 8
      ⍝ :Event is read as a declaration after its access words; its name becomes an event member
      ⎕FIX ':Class Ev' ':Event Public Changed Int32 x, Double y' ':Event Shut' ':Event Int32←Asked' ':EndClass'
      ⎕NC 'Ev.Changed'
8
      ⎕FIX ':Class Ev' ':Event Public ←Changed' ':EndClass'
line(1,1) : error AC0014: return type not specified ":Event Public ←Changed" 
|                                                      ^
Complete: 1 error.
DOMAIN ERROR: return type not specified
|      ⎕FIX':Class Ev' ':Event Public ←Changed' ':EndClass'
|      ∧
      ⎕FIX ':Class Ev' ':Event Public Public Changed' ':EndClass'
line(1,1) : error AC0081: :Access types can only be specified once ":Event Public Public Changed" 
|                                                                     ^
Complete: 1 error.
DOMAIN ERROR: :Access types can only be specified once
|      ⎕FIX':Class Ev' ':Event Public Public Changed' ':EndClass'
|      ∧
      ⎕FIX ':Class Ev' ':Event Public Changed Int32 x; y' ':EndClass'
line(1,1) : error AC0012: invalid character ":Event Public Changed Int32 x; y" 
|                                              ^
Complete: 1 error.
DOMAIN ERROR: invalid character
|      ⎕FIX':Class Ev' ':Event Public Changed Int32 x; y' ':EndClass'
|      ∧
      ⍝ :Pragma Line [End] number [(count name)] "file": checked
      ⎕FIX ':Class P1' ':Pragma Line 10 "a.aplc"' '∇r←F' ':Access Public Shared' 'r←1' '∇' ':Pragma Line End 1 (3 lines) "a.aplc"' ':Pragma line end 4 1) "b"' ':EndClass'
      P1.F
1
      ⎕FIX ':Namespace P2' ':Pragma Lines 1 "a"' ':EndNamespace'
line(1,8) : error AC0055: unrecognised pragma ":Pragma Lines 1 "a"" 
|                                                       ^
Complete: 1 error.
DOMAIN ERROR: unrecognised pragma
|      ⎕FIX':Namespace P2' ':Pragma Lines 1 "a"' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line "a"' ':EndNamespace'
line(1,13) : error AC0056: line pragma must include line number ":Pragma Line "a"" 
|                                                                              ^
Complete: 1 error.
DOMAIN ERROR: line pragma must include line number
|      ⎕FIX':Namespace P2' ':Pragma Line "a"' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line 99999999999999999999999 "a"' ':EndNamespace'
line(1,13) : error AC0056: line pragma must include line number ":Pragma Line 99999999999999999999999 "a"" 
|                                                                              ^
Complete: 1 error.
DOMAIN ERROR: line pragma must include line number
|      ⎕FIX':Namespace P2' ':Pragma Line 99999999999999999999999 "a"' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line End 1 "a"' ':EndNamespace'
line(1,19) : error AC0057: line end pragma must include line count ":Pragma Line End 1 "a"" 
|                                                                                       ^
Complete: 1 error.
DOMAIN ERROR: line end pragma must include line count
|      ⎕FIX':Namespace P2' ':Pragma Line End 1 "a"' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line End 1 (2 x "a"' ':EndNamespace'
line(1,24) : error AC0057: line end pragma must include line count ":Pragma Line End 1 (2 x "a"" 
|                                                                                            ^
Complete: 1 error.
DOMAIN ERROR: line end pragma must include line count
|      ⎕FIX':Namespace P2' ':Pragma Line End 1 (2 x "a"' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line 1 a' ':EndNamespace'
line(1,15) : error AC0058: filename not given in line pragma ":Pragma Line 1 a" 
|                                                                             ^
Complete: 1 error.
DOMAIN ERROR: filename not given in line pragma
|      ⎕FIX':Namespace P2' ':Pragma Line 1 a' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line 1 "a' ':EndNamespace'
line(1,15) : error AC0058: filename not given in line pragma ":Pragma Line 1 "a" 
|                                                                             ^
Complete: 1 error.
DOMAIN ERROR: filename not given in line pragma
|      ⎕FIX':Namespace P2' ':Pragma Line 1 "a' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line 1 "a" b' ':EndNamespace'
line(1,19) : error AC0085: further statements not permitted ":Pragma Line 1 "a" b" 
|                                                                                ^
Complete: 1 error.
DOMAIN ERROR: further statements not permitted
|      ⎕FIX':Namespace P2' ':Pragma Line 1 "a" b' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace P2' ':Pragma Line 1 "a" ⍝ c' ':EndNamespace'
      ⍝ :Attribute [<target>] Type [expression]: the target and the type checked, the expression run
      ⎕FIX ':Class A1' ':Attribute <assembly> System.CLSCompliant 1' '∇r←F' ':Attribute Obsolete ''old''' ':Access Public Shared' 'r←1' '∇' ':Attribute Obsolete ⍝ no value' ':EndClass'
      A1.F
1
      ⎕FIX ':Class A2' ':Attribute <assembly System.X' ':EndClass'
line(1,1) : error AC0004: attribute target must be ended with ">" ":Attribute <assembly System.X" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: attribute target must be ended with ">"
|      ⎕FIX':Class A2' ':Attribute <assembly System.X' ':EndClass'
|      ∧
      ⎕FIX ':Class A2' ':Attribute <> System.X' ':EndClass'
line(1,1) : error AC0005: attribute target must be named ":Attribute <> System.X" 
|                                                           ^
Complete: 1 error.
DOMAIN ERROR: attribute target must be named
|      ⎕FIX':Class A2' ':Attribute <> System.X' ':EndClass'
|      ∧
      ⎕FIX ':Class A2' ':Attribute <a b> System.X' ':EndClass'
line(1,1) : error AC0006: invalid sub-target for attribute ":Attribute <a b> System.X" 
|                                                             ^
Complete: 1 error.
DOMAIN ERROR: invalid sub-target for attribute
|      ⎕FIX':Class A2' ':Attribute <a b> System.X' ':EndClass'
|      ∧
      ⎕FIX ':Class A2' ':Attribute ⍝ none' ':EndClass'
line(1,1) : error AC0011: a type must be specified ":Attribute ⍝ none" 
|                                                     ^
Complete: 1 error.
DOMAIN ERROR: a type must be specified
|      ⎕FIX':Class A2' ':Attribute ⍝ none' ':EndClass'
|      ∧
      ⎕FIX ':Class A2' '∇r←F' ':Attribute Obsolete 1÷0' 'r←1' '∇' ':EndClass'
line(2,1) : error AC0008: error (DOMAIN ERROR) executing line ":Attribute Obsolete 1÷0" 
|                                                                ^
Complete: 1 error.
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Class A2' '∇r←F' ':Attribute Obsolete 1÷0' 'r←1' '∇' ':EndClass'
|      ∧
      ⍝ a class's line pragmas all name one file
      ⎕FIX ':Class P3' ':Pragma Line 10 "a.aplc"' '∇r←F' ':Access Public Shared' 'r←1' '∇' ':Pragma Line 20 "b.aplc"' ':EndClass'
line(7,1) : error AC0086: all line pragmas must refer to the same file ":EndClass" 
|                                                                         ^
Complete: 1 error.
DOMAIN ERROR: all line pragmas must refer to the same file
|      ⎕FIX':Class P3' ':Pragma Line 10 "a.aplc"' '∇r←F' ':Access Public Shared' 'r←1' '∇' ':Pragma Line 20 "b.aplc"' ':EndClass'
|      ∧
      ⎕FIX ':Class P4' ':Pragma Line 20 "a.aplc"' ':Pragma Line End 2 (1 x) "a.aplc"' ':Pragma Line 10 "a.aplc"' '∇r←F' ':Access Public Shared' 'r←4' '∇' ':EndClass'
      P4.F
4
      ⍝ an End before any line pragma has nothing to complete
      ⎕FIX ':Class P5' ':Pragma Line End 2 (1 x) "a.aplc"' ':EndClass'
      ⍝ a namespace's pragmas are not compared
      ⎕FIX ':Namespace P6' ':Pragma Line 20 "a.aplc"' ':Pragma Line 30 "b.aplc"' ':EndNamespace'
