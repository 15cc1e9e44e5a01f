#! -q
#in a fresh directory
      ⍝ a run of appends past 256 components (a new top level of the index) keeps only the index blocks it walks between appends; the older blocks it let go are read again from the file when a read, a replace or a drop goes back to them
      'a'(⎕FCREATE⍠('J' 0))1
      {}{⍵ ⎕FAPPEND 1}¨⍳300
      ⎕FREAD¨1,¨1 17 256 257 300
1 17 256 257 300
      'one'⎕FREPLACE 1 1 ⋄ 'two'⎕FREPLACE 1 18 ⋄ ⊢{⍵ ⎕FAPPEND 1}¨301 302
301 302
      ⎕FREAD¨1,¨1 18 300 301 302
 one  two  300 301 302
      ⎕FDROP 1 20 ⋄ ⊢⊃⌽{⍵ ⎕FAPPEND 1}¨303+⍳20
322
      (((20↓⍳302),303+⍳20)≡⎕FREAD 1 (20+⍳302)),2↑⎕FSIZE 1
1 21 323
      ⍝ tied again, shared, then alone: the appends of each tie go on from what the file holds
      ⎕FUNTIE 1 ⋄ 'a'⎕FSTIE 2 ⋄ ⊢'s'⎕FAPPEND 2 ⋄ ⎕FUNTIE 2
323
      'a'⎕FTIE 1 ⋄ ⊢⊃⌽{⍵ ⎕FAPPEND 1}¨⍳30 ⋄ (⎕FREAD 1 323)(⎕FREAD 1 353)
353
s 30
      ⎕FUNTIE 1 ⋄ 0=≢'FORCE'⎕FCHK'a'
1
      'a'⎕FTIE 1 ⋄ (⎕FREAD¨1,¨21 302 303 322 323 324)(2↑⎕FSIZE 1)
 21 302 304 323 s 1  21 354 
