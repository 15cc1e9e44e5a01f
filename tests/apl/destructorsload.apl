#! -q
#in a fresh directory
      ⍝ loading a workspace runs the destructors of the live instances of the one it replaces, once each; the loaded workspace's instances live on and go at the end of the session
      ⎕FIX ':Class DB' ':Field Public N←0' '∇Gone' ':Implements Destructor' '⎕←''base '',⍕N' '∇' ':EndClass'
      s←⎕NEW DB ⋄ s.N←1
      )SAVE dws
dws.vws saved TIME
      t←⎕NEW DB ⋄ t.N←2
      )LOAD dws
base 2
base 1
DIR/dws.vws saved TIME
      s.N
1
      )LOAD nosuch
ws not found
      ⎕OFF
base 1
