#! -q WSPATH=.;sub;./;.;SUB;sub\;nowhere
#in a fresh directory
      ⍝ )LIB lists workspace files, each folder of WSPATH once however it is written (on Windows SUB and sub\
      ⍝ are the folder sub, elsewhere folders that are not there); a name without extension ends in ".".
      )WSID ws1
was CLEAR WS
      )SAVE
ws1.vws saved TIME
      ⎕MKDIR 'sub' 'empty'
      ⍝ Only a file whose whole header reads as a workspace's counts.
      'short' ⎕NCREATE ¯1 ⋄ (39⍴¯86 3) ⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1
      'long' ⎕NCREATE ¯1 ⋄ (40⍴¯86 3) ⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1
      'sub/w2' ⎕NCOPY 'ws1.vws'
      )LIB
.
|        long.   ws1.vws 
sub
|        w2.     
      )LIB sub
w2.     
      )LIB empty
      )LIB nowhere
      ⍝ )DROP takes only a file whose whole header reads as a workspace's.
      )DROP short
ws not found
