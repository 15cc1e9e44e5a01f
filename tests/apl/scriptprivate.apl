#! -q
      ⍝ a space nested in a script is private unless its own :Access says Public, before its other statements; a private class cannot be an attribute's type, of the class or of a member
      ⎕FIX ':Class Out' ':Class In' ':Field Public Shared V←1' ':EndClass' ':Class Pub' ':Access Public' ':Field Public Shared V←2' ':EndClass' '∇r←Get' ':Access Public Shared' 'r←In.V' '∇' ':EndClass'
      Out.Pub.V
2
      Out.Get
1
      ⎕FIX ':Class Out2' ':Using' ':Access Public' ':EndClass'
      ⎕NEW Out.Pub
#.[Pub]
      ⎕FIX ':Class A1' ':Class In' ':EndClass' ':Attribute In' ':EndClass'
line(3,11) : error AC0093: a private class cannot be used in a signature ":Attribute In" 
|                                                                                     ^
Complete: 1 error.
DOMAIN ERROR: a private class cannot be used in a signature
|      ⎕FIX':Class A1' ':Class In' ':EndClass' ':Attribute In' ':EndClass'
|      ∧
      ⎕FIX ':Class A1' ':Class In' ':EndClass' '∇F' ':Attribute In 1 2' '∇' ':EndClass'
line(4,11) : error AC0093: a private class cannot be used in a signature ":Attribute In 1 2" 
|                                                                                     ^
Complete: 1 error.
DOMAIN ERROR: a private class cannot be used in a signature
|      ⎕FIX':Class A1' ':Class In' ':EndClass' '∇F' ':Attribute In 1 2' '∇' ':EndClass'
|      ∧
      ⎕FIX ':Class A1' ':Class In' ':Access Public' ':EndClass' ':Attribute In' '∇F' ':Attribute <return> In' '∇' ':EndClass'
      ⎕FIX ':Namespace N1' ':Class Hid' ':Access Private' ':EndClass' ':Class C' ':Attribute Hid' ':EndClass' ':EndNamespace'
line(5,11) : error AC0093: a private class cannot be used in a signature ":Attribute Hid" 
|                                                                                     ^
Complete: 1 error.
DOMAIN ERROR: a private class cannot be used in a signature
|      ⎕FIX':Namespace N1' ':Class Hid' ':Access Private' ':EndClass' ':Class C' ':Attribute Hid' ':EndClass' ':EndNamespace'
|      ∧
      ⍝ a type that names no class of the workspace is not checked
      ⎕FIX ':Class A2' ':Attribute System.Obsolete' ':Attribute Out' ':EndClass'
      ⍝ the space's own :Access: once, and nothing but access words
      ⎕FIX ':Class A3' ':Class In' ':Access Public' ':Access Public' ':EndClass' ':EndClass'
line(3,1) : error AC0034: duplicate access statements not permitted ":Access Public" 
|                                                                      ^
Complete: 1 error.
DOMAIN ERROR: duplicate access statements not permitted
|      ⎕FIX':Class A3' ':Class In' ':Access Public' ':Access Public' ':EndClass' ':EndClass'
|      ∧
      ⎕FIX ':Class A3' ':Class In' ':Access Public Frob' ':EndClass' ':EndClass'
line(2,1) : error AC0036: unexpected access statement encountered ":Access Public Frob" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: unexpected access statement encountered
|      ⎕FIX':Class A3' ':Class In' ':Access Public Frob' ':EndClass' ':EndClass'
|      ∧
      ⎕FIX ':Class A3' ':Class In' ':Access Public ⍝ seen from outside' ':Field Public Shared V←3' ':EndClass' ':EndClass'
      A3.In.V
3
