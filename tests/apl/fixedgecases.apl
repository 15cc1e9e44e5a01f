#! -q
      ⍝ a :Require whose name is shorter than the file:// it must start with, or has none, is a file that cannot be read; the rest of the script is still fixed
      ⎕FIX ':Require y9b' ':Namespace N1' ':EndNamespace'
line(0,12) : error AC0116: cannot read required file ":Require y9b" 
|                                                                  ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX':Require y9b' ':Namespace N1' ':EndNamespace'
|      ∧
      ⎕FIX ':Require' ':Namespace N2' ':EndNamespace'
line(0,8) : error AC0116: cannot read required file ":Require" 
|                                                             ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX':Require' ':Namespace N2' ':EndNamespace'
|      ∧
      ⎕FIX ':Require "file:/"' ':Namespace N3' ':EndNamespace'
line(0,17) : error AC0116: cannot read required file ":Require "file:/"" 
|                                                                       ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX':Require "file:/"' ':Namespace N3' ':EndNamespace'
|      ∧
      ⎕FIX ':Require "file://x' ':Namespace N4' ':EndNamespace'
line(0,18) : error AC0116: cannot read required file ":Require "file://x" 
|                                                                        ^
Complete: 1 error.
DOMAIN ERROR: cannot read required file
|      ⎕FIX':Require "file://x' ':Namespace N4' ':EndNamespace'
|      ∧
      ⎕NC 'N1' 'N2' 'N3' 'N4'
9.1 9.1 9.1 9.1
      ⍝ :Attribute belongs to a class or an interface; before a class or in a namespace it is a statement out of place
      ⎕FIX ':Attribute System.X' ':Class A1' ':EndClass'
line(0,1) : error AC0062: statement not expected at this location ":Attribute System.X" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: statement not expected at this location
|      ⎕FIX':Attribute System.X' ':Class A1' ':EndClass'
|      ∧
      ⎕FIX ':Attribute <a b> System.X' ':Class A2' ':EndClass'
line(0,1) : error AC0062: statement not expected at this location ":Attribute <a b> System.X" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: statement not expected at this location
|      ⎕FIX':Attribute <a b> System.X' ':Class A2' ':EndClass'
|      ∧
      ⎕FIX ':Namespace N5' ':Attribute System.X' ':EndNamespace'
line(1,1) : error AC0062: statement not expected at this location ":Attribute System.X" 
|                                                                    ^
Complete: 1 error.
DOMAIN ERROR: statement not expected at this location
|      ⎕FIX':Namespace N5' ':Attribute System.X' ':EndNamespace'
|      ∧
      ⎕NC 'A1' 'A2' 'N5'
9.4 9.4 0
      ⎕FIX ':Class A3' ':Attribute System.X' ':EndClass'
      ⎕NC 'A3'
9
      ⍝ names longer than 255 characters name classes, namespaces, fields, properties and functions of a script as they name anything else
      n←300⍴'Abc'
      ⎕FIX (':Class ',n) (':Field Public ',n,'←1') (':Property ',n,'P') ':Access Public' '∇r←get' 'r←2' '∇' ':EndProperty' ('∇r←',n,'F') ':Access Public' 'r←3' '∇' ':EndClass'
      i←⎕NEW ⍎n
      (⍎'i.',n) (⍎'i.',n,'P') (⍎'i.',n,'F')
1 2 3
      ⎕NC ⊂n
9.4
      2 ⎕FIX (':Namespace ',n,'N') (':Namespace ',n) ('∇',n) '∇' ':EndNamespace' ':EndNamespace'
      ⍴(⍎n,'N.',n).⎕NL 3
1 300
