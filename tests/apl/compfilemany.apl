#! -q
#in a fresh directory
#no relocation stress
      ⍝ ⎕FREAD of more components than the engine holds index blocks of at once (16 components to a block): every one reads back, in a journaled file and in one without a journal, in order and out of it.
      'j'(⎕FCREATE⍠('J' 1)('C' 1))1 ⋄ 'u'(⎕FCREATE⍠('J' 0))2
      {}{⍵ ⎕FAPPEND 1}¨⍳20000 ⋄ {}{⍵ ⎕FAPPEND 2}¨⍳20000
      (⍳20000)≡⎕FREAD 1(⍳20000)
1
      (⌽⍳20000)≡⎕FREAD 2(⌽⍳20000)
1
      p←20000?20000 ⋄ (p≡⎕FREAD 1 p),p≡⎕FREAD 2 p
1 1
      ⍝ Updates after such a read find the index as it is on disk.
      {}⎕FDROP¨(1 19990)(2 ¯19990) ⋄ ⎕FREAD¨(1 19995)(2 5)
19995 5
      ⎕FUNTIE 1 2 ⋄ ('FORCE'⎕FCHK'j'),'FORCE'⎕FCHK'u'

