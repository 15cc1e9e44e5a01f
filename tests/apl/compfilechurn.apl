#! -q
#in a fresh directory
#no relocation stress
      ⍝ Many appends, replacements of other sizes and drops at both ends: every component reads back as written,
      ⍝ before and after the file is tied again, and the space of dropped components is used again.
      'churn'⎕FCREATE 1
      ⎕RL←16807 ⋄ m←⍬ ⋄ base←0
      ⎕FX 'n step k;v;c' 'v←?(?n)⍴1000' '→(k=1)/app' '→(0=≢m)/0' '→(k=2)/rep' '→(3>≢m)/0' '→(k=3)/front' '{}⎕FDROP 1 ¯1 ⋄ m←¯1↓m ⋄ →0' 'front:{}⎕FDROP 1 1 ⋄ m←1↓m ⋄ base+←1 ⋄ →0' 'rep:c←?≢m ⋄ m[c]←⊂v ⋄ {}v ⎕FREPLACE 1,base+c ⋄ →0' 'app:m,←⊂v ⋄ {}v ⎕FAPPEND 1'
step
      300∘step¨?2000⍴4
      ≢m
7
      2↑⎕FSIZE 1
234 241
      m≡⎕FREAD¨1,¨base+⍳≢m
1
      size←3⊃⎕FSIZE 1
      ⎕FUNTIE 1
      'churn'⎕FTIE 1
      m≡⎕FREAD¨1,¨base+⍳≢m
1
      40∘step¨?2000⍴4
      m≡⎕FREAD 1(base+⍳≢m)
1
      (3⊃⎕FSIZE 1)≤size
1
      ⍝ Equal sizes share a chain of free blocks.
      4∘step¨?3000⍴2
      m≡⎕FREAD¨1,¨base+⍳≢m
1
      (base+⍳≢m)≡⎕FDROP 1,≢m
1
      2↑⎕FSIZE 1
1997 1997
      ⊢(⍳7)⎕FAPPEND 1
1997
      ⎕FREAD 1,base+1+≢m
1 2 3 4 5 6 7
      ⎕FUNTIE 1
