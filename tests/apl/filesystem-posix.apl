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
      ⍝ A folder met again inside itself, through a link to it or to a folder
      ⍝ around it, stops the copy with its name before anything is made for it;
      ⍝ a link to a folder beside it is copied as a folder.
      3 ⎕MKDIR 'lp' 'lq/in' 'lr/a'
      'lp/self' (3701⌶) '.'
      'lq/in/up' (3701⌶) '..'
      'lr/b' (3701⌶) 'a' ⋄ 'lr/a/f' ⎕NCREATE ¯1 ⋄ ⎕NUNTIE ¯1
      'lp2' ⎕NCOPY 'lp'
FILE ACCESS ERROR: lp/self: Cannot copy a directory into itself
|      'lp2'⎕NCOPY'lp'
|           ∧
      'lq2' ⎕NCOPY 'lq'
FILE ACCESS ERROR: lq/in/up: Cannot copy a directory into itself
|      'lq2'⎕NCOPY'lq'
|           ∧
      ⎕NEXISTS 'lp2/self' 'lq2/in' 'lq2/in/up'
0 1 0
      ⊢'lr2' ⎕NCOPY 'lr'
1
      1 ⎕NINFO⍠'Follow' 0⊢'lr2/b' 'lr2/b/f'
1 2
      ⍝ Names that are no UTF-8: each byte that begins no character (overlong
      ⍝ forms and surrogates count as none) stands as U+DC00 plus the byte in
      ⍝ listings, and gives that byte back in a name, so that the folder can be
      ⍝ listed, copied and deleted.
      ⎕SH 'mkdir raw && touch raw/ok "raw/b$(printf ''\377'')c" "raw/o$(printf ''\300\200'')" "raw/s$(printf ''\355\262\200'')"'
      n←{⍵[⍋⍵]}⎕NINFO⍠1⊢'raw/*'
      ⎕UCS¨4↓¨n
 98 56575 99  111 107  111 56512 56448  115 56557 56498 56448 
      1 ⎕NINFO n
2 2 2 2
      ⊢'raw2' ⎕NCOPY 'raw'
1
      n≡{⍵[⍋⍵]}(⊂'raw/'),¨5↓¨⎕NINFO⍠('Wildcard' 1)('Recurse' 1)⊢'raw2/*'
1
      ⎕UCS¨⎕NPARTS 'raw/b',(⎕UCS 56575),'c.txt'
 114 97 119 47  98 56575 99  46 116 120 116 
      ('raw/n',⎕UCS 56575 56448)⎕NCREATE ¯1 ⋄ ⎕NUNTIE ¯1
      ⎕SH 'cd raw && ls n* | od -An -tx1'
 6e ff 80 0a
      ⊢⎕NDELETE⍠1⊢'raw/*'
5
      ⊢2 ⎕NDELETE 'raw2'
1
      ⎕NEXISTS 'raw/n',⎕UCS 56575 56448
0
