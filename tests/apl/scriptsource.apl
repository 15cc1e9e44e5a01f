#! -q
#in a fresh directory
      ⍝ the lines a script was fixed from come back as they were, element types too
      a←':Namespace N' 'v←1' '' '⍝ plain text' ':EndNamespace'
      ⎕FIX a
      (⎕SRC N)≡a
1
      ⎕DR¨⎕SRC N
80 160 80 160 80
      u←':Class Ü' '⍝ Größe ⍳⍴∊ 𝔸𝔹' '∇ r←F' ':Access Public Shared' 'r←''€''' '∇' ':EndClass'
      ⎕FIX u
      ((⎕SRC Ü)≡u),(⎕DR¨⎕SRC Ü)≡⎕DR¨u
1 1
      ⍝ more than 257 distinct characters
      w←':Namespace W' ('⍝ ',⎕UCS 19968+⍳300) ('⍝ ',⎕UCS 32+⍳95) ':EndNamespace'
      ⎕FIX w
      (⎕SRC W)≡w
1
      ⍝ many lines
      big←(⊂':Namespace M'),({'v',(⍕⍵),'←',⍕⍵}¨⍳600),⊂':EndNamespace'
      ⎕FIX big
      ((⎕SRC M)≡big),M.v599
1 599
      ⍝ a class nested in a namespace gives its own lines
      ⎕FIX ':Namespace O' ':Class C' '∇ r←G' ':Access Public Shared' 'r←2' '∇' ':EndClass' '' ':EndNamespace'
      ↑⎕SRC O.C
:Class C             
∇ r←G                
:Access Public Shared
r←2                  
∇                    
:EndClass            
      ⍴⎕SRC O
9
      ⍝ a namespace copied by ⎕NS keeps its source
      c←⎕NS N
      (⎕SRC c)≡a
1
      ⍝ fixed again: the new lines
      a2←':Namespace N' 'v←2' ':EndNamespace'
      ⎕FIX a2
      ((⎕SRC N)≡a2),N.v
1 2
      i←⎕NEW Ü
      u2←':Class Ü' '∇ r←F' ':Access Public Shared' 'r←''new''' '∇' ':EndClass'
      ⎕FIX u2
      ((⎕SRC Ü)≡u2),(⎕SRC ⊃⊃⎕CLASS i)≡u2
1 1
      ⎕FIX a
      )SAVE src
src.vws saved TIME
      )CLEAR
clear ws
      )LOAD src
DIR/src.vws saved TIME
      (⎕SRC N)≡a
1
      (⎕SRC W)≡w
1
      ((⎕SRC M)≡big),M.v600
1 600
      ((⎕SRC Ü)≡u2),Ü.F
1 new
      ↑⎕SRC O.C
:Class C             
∇ r←G                
:Access Public Shared
r←2                  
∇                    
:EndClass            
      (⎕SRC c)≡a
1
      ⍝ copied out of the saved workspace
      )CLEAR
clear ws
      )COPY src N W Ü O a w u2
DIR/src.vws saved TIME
      ((⎕SRC N)≡a),((⎕SRC W)≡w),(⎕SRC Ü)≡u2
1 1 1
      ↑⎕SRC O.C
:Class C             
∇ r←G                
:Access Public Shared
r←2                  
∇                    
:EndClass            
      )CLEAR
clear ws
      'M' 'big' ⎕CY 'src'
      (⎕SRC M)≡big
1
      ⍝ a class copied in is fixed again from its lines, which are saved again
      )CLEAR
clear ws
      )COPY src Ü u2
DIR/src.vws saved TIME
      )SAVE src2
src2.vws saved TIME
      )CLEAR
clear ws
      )LOAD src2
DIR/src2.vws saved TIME
      ((⎕SRC Ü)≡u2),Ü.F
1 new
