#! -q
#in a fresh directory
      ⍝ Names that differ only in case name one file: made once, found once, under the name it was made with.
      ⊢⎕MKDIR 'w'
1
      'w/b.txt' ⎕NCREATE ¯1
      'abc' ⎕NAPPEND ¯1
      ⎕NUNTIE ¯1
      'W/B.TXT' ⎕NCREATE ¯1
FILE NAME ERROR: W/B.TXT: Unable to create file ("File exists")
|      'W/B.TXT'⎕NCREATE ¯1
|               ∧
      0 ⎕NINFO⍠1⊢'W/B.*'
 W/b.txt 
      ⎕NEXISTS 'W\B.TXT'
1
      ⍝ A copy onto the file itself under another spelling leaves it as it is.
      ⊢'W\B.TXT' ⎕NCOPY⍠'IfExists' 'Replace'⊢'w/b.txt'
1
      2 ⎕NINFO 'w/b.txt'
3
      ⍝ Nor is a folder copied into itself under another spelling.
      'W' ⎕NCOPY 'w'
FILE NAME ERROR: w: Cannot copy a directory into itself
|      'W'⎕NCOPY'w'
|         ∧
      'w\x' ⎕NCOPY 'W\'
FILE NAME ERROR: W: Cannot copy a directory into itself
|      'w\x'⎕NCOPY'W\'
|           ∧
      ⎕NEXISTS 'w/w' 'w/x'
0 0
      ⍝ A \ between folders as a /: into a folder, and a tree.
      ⊢'w\x' ⎕NCOPY 'w\b.txt'
1
      ⊢'y' ⎕NCOPY 'w'
1
      sort←{⍵[⍋⍵]}
      sort 0 ⎕NINFO⍠1⊢'y\*'
 y/b.txt  y/x 
      ⍝ A name Windows does not allow (one with a ? or a |) is refused as a name.
      'a?b' ⎕NCREATE ¯1
FILE NAME ERROR: a?b: Unable to create file ("Invalid argument")
|      'a?b'⎕NCREATE ¯1
|           ∧
      'a|b' ⎕FCREATE 1
FILE NAME ERROR: Unable to create file ("Invalid argument")
|      'a|b'⎕FCREATE 1
|           ∧
