#! -q
#in a fresh directory
      ⍝ A link to a file is a file, or a link when links are not followed.
      'f'⎕NCREATE ¯1
      'abc' ⎕NAPPEND ¯1
      ⎕NUNTIE ¯1
      ⊢⎕MKDIR 'a'
1
      'lnk' (3700⌶) 'f'
      1 ⎕NINFO 'lnk'
2
      1 ⎕NINFO⍠'Follow' 0⊢'lnk'
4
      7 ⎕NINFO⍠'Follow' 0⊢'lnk'
f
      'dlnk' (3701⌶) 'a'
      1 ⎕NINFO 'dlnk'
1
      'lnk' (3700⌶) 'f'
FILE ACCESS ERROR: lnk: Unable to create link ("File exists")
|      'lnk'(3700⌶)'f'
|           ∧
      ⍝ A copy onto the file itself through a link leaves it as it is; no folder is copied into itself through one.
      ⊢'lnk' ⎕NCOPY⍠'IfExists' 'Replace'⊢'f'
1
      2 ⎕NINFO 'f'
3
      'dlnk' ⎕NCOPY 'a'
FILE NAME ERROR: a: Cannot copy a directory into itself
|      'dlnk'⎕NCOPY'a'
|            ∧
      ⊢⎕NDELETE 'lnk' 'dlnk'
1 1
      ⎕NEXISTS 'lnk' 'dlnk' 'f' 'a'
0 0 1 1
      ⍝ Names that differ only in case are two files; a wildcard finds both.
      'b.txt' ⎕NCREATE ¯1
      'B.TXT' ⎕NCREATE ¯2
      'xy' ⎕NAPPEND ¯2
      ⎕NUNTIE ¯1 ¯2
      sort←{⍵[⍋⍵]}
      sort 0 ⎕NINFO⍠1⊢'b.*'
 B.TXT  b.txt 
      2 ⎕NINFO 'b.txt' 'B.TXT'
0 2
