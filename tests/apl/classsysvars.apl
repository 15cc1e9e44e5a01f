#! -q
      ⍝ system variables set in a class script reach shared methods and every instance
      ⎕FIX ':Class cl' '⎕IO←0' '⎕ML←3' '⎕CT←1E¯10' '⎕PP←5' '∇r←get' ':Access Public' 'r←⎕IO ⎕ML ⎕CT ⎕PP' '∇' '∇r←sget' ':Access Public Shared' 'r←⎕IO ⎕ML ⎕CT ⎕PP' '∇' ':EndClass'
      cl.sget
0 3 1E¯10 5
      a←⎕NEW cl
      a.get
0 3 1E¯10 5
      ⍝ set through the class afterwards: instances made later see it, earlier ones keep theirs
      cl.⎕IO←1 ⋄ cl.⎕ML←2 ⋄ cl.⎕CT←1E¯12 ⋄ cl.⎕PP←7
      cl.sget
1 2 1E¯12 7
      b←⎕NEW cl
      b.get
1 2 1E¯12 7
      a.get
0 3 1E¯10 5
      ⍝ a derived class takes its own script's settings; its base part keeps the base's
      ⎕FIX ':Class dc : cl' '⎕IO←0' '⎕PP←3' '∇r←dget' ':Access Public' 'r←⎕IO ⎕ML ⎕CT ⎕PP' '∇' ':EndClass'
      d←⎕NEW dc
      d.dget
0 1 1E¯14 3
      d.get
1 2 1E¯12 7
      ⍝ the session's own settings are untouched
      ⎕IO ⎕ML ⎕CT ⎕PP
1 1 1E¯14 10
