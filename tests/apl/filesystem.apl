#! -q
#in a fresh directory
      ⍝ The parts of names: path, base name, extension.
      ⎕NPARTS 'dir/sub/file.tar.gz'
 dir/sub/  file.tar  .gz 
      ⎕NPARTS 'dir\file.txt'
 dir\  file  .txt 
      ⎕NPARTS¨'.profile' '..' '.a.b' 'C:file' 'dir/' ''
    .profile        ..        .a  .b    C:  file      dir/              
      ≡⎕NPARTS 'a' 'b.c'
3
      ⍴⎕NPARTS ⍬
0
      ⍴⊃⎕NPARTS ⍬
3
      (⊃1 ⎕NPARTS '')≡(⊃1 ⎕NPARTS 'x'),⍬
1
      '/'=⊃⌽⊃1 ⎕NPARTS ''
1
      1↓1 ⎕NPARTS 'a\b.c'
 b  .c 
      (⊃1 ⎕NPARTS 'a/../b/./c.d')≡(⊃1 ⎕NPARTS ''),'b/'
1
      0 1 ⎕NPARTS 'x'
LENGTH ERROR: Invalid left argument
|      0 1 ⎕NPARTS'x'
|          ∧
      2 ⎕NPARTS 'x'
DOMAIN ERROR: Invalid left argument
|      2 ⎕NPARTS'x'
|        ∧
      ⎕NPARTS 2 2⍴'ab'
RANK ERROR: Invalid file or directory name
|      ⎕NPARTS 2 2⍴'ab'
|      ∧
      ⍝ Directories: made one level at a time unless parents are asked for.
      ⎕MKDIR 'a/b/c'
FILE NAME ERROR: a/b/c: Unable to create directory ("No such file or directory")
|      ⎕MKDIR'a/b/c'
|      ∧
      ⊢2 ⎕MKDIR 'a/b/c'
1
      ⎕MKDIR 'a'
FILE NAME ERROR: a: Already exists
|      ⎕MKDIR'a'
|      ∧
      ⊢1 ⎕MKDIR 'a' 'a/d'
0 1
      4 ⎕MKDIR 'x'
DOMAIN ERROR: Invalid left argument
|      4 ⎕MKDIR'x'
|        ∧
      1 2 ⎕MKDIR 'x'
RANK ERROR: Invalid left argument
|      1 2 ⎕MKDIR'x'
|          ∧
      ⍝ Existence: a trailing slash asks for a directory.
      'f'⎕NCREATE ¯1
      'abc' ⎕NAPPEND ¯1
      ⎕NUNTIE ¯1
      ⎕NEXISTS 'a' 'a/' 'f' 'f/' 'missing' ''
1 1 1 0 0 0
      ⎕NEXISTS 'a\b'
1
      ⍴⎕NEXISTS ⍬
0
      ⎕NEXISTS 1 2
DOMAIN ERROR: Invalid file or directory name
|      ⎕NEXISTS 1 2
|      ∧
      ⍝ Information: name, type, size, hidden, position, one property or several.
      ⎕NINFO 'f'
f
      1 2 ⎕NINFO 'f'
2 3
      1 ⎕NINFO 'a/d' 'f'
1 2
      (2 1⍴1 6) ⎕NINFO 'f'
2
0
      99 ⎕NINFO 'f'

      ⍴99 ⎕NINFO 'f'
0
      1 ⎕NINFO 'missing'
FILE NAME ERROR: missing: Invalid file or directory ("No such file or directory")
|      1 ⎕NINFO'missing'
|        ∧
      ⍴3 ⎕NINFO 'f'
7
      (3⊃⎕TS)=3⊃3 ⎕NINFO 'f'
1
      'f'⎕NTIE ¯2
      x←⎕NREAD ¯2 80 2
      0 1 2 8 ⎕NINFO ¯2
 f  2 3 2
      ⎕NINFO ¯9
FILE TIE ERROR: Tie number not in use
|      ⎕NINFO ¯9
|      ∧
      ⎕NUNTIE ¯2
      1.5 ⎕NINFO 'f'
DOMAIN ERROR: Invalid left argument
|      1.5 ⎕NINFO'f'
|          ∧
      ⍝ Wildcards: * any run, ? one character, over the whole name of an entry in
      ⍝ the last component's directory, without regard to case.  (Names that differ
      ⍝ only in case are two files on some systems and one on others: see the
      ⍝ transcripts of each.)
      ⊢2 ⎕MKDIR 'w/sub/deep'
1
      r←{⎕NUNTIE ⍵ ⎕NCREATE 0}¨'w/a.txt' 'w/b.txt' 'w/a.txt.bak' 'w/c.log' 'w/.h.txt' 'w/sub/e.txt' 'w/sub/deep/f.txt' 'w/D.TXT'
      sort←{⍵[⍋⍵]}
      sort 0 ⎕NINFO⍠1⊢'w/*.txt'
 w/.h.txt  w/D.TXT  w/a.txt  w/b.txt 
      sort 0 ⎕NINFO⍠'Wildcard' 1⊢'w/?.*'
 w/D.TXT  w/a.txt  w/a.txt.bak  w/b.txt  w/c.log 
      sort 0 ⎕NINFO⍠1⊢'w/*.TXT'
 w/.h.txt  w/D.TXT  w/a.txt  w/b.txt 
      sort 0 ⎕NINFO⍠1⊢'w\a*'
 w/a.txt  w/a.txt.bak 
      ⍝ Each property becomes the vector of its values over the matches.
      0 1 2 ⎕NINFO⍠1⊢'w/c*'
  w/c.log   2  0 
      1 6 ⎕NINFO⍠1⊢'w/su?'
 1  0 
      ⍴¨1 ⎕NINFO⍠1⊢'w/*.txt' 'w/*.log' 'w/*.none'
 4  1  0 
      ⍝ Nothing matches: empty vectors of each property's kind of value.
      ⍴1 ⎕NINFO⍠1⊢'missing*'
0
      r←0 3 1 ⎕NINFO⍠1⊢'w/none*'
      ⍴¨r
 0  0  0 
      (''≡⊃⊃r),((7⍴0)≡⊃2⊃r),0≡⊃3⊃r
1 1 1
      ⍬≡1 ⎕NINFO⍠1⊢'w/'
1
      ⍝ Recursion walks the directories below: a wildcard or one name anywhere.
      sort 0 ⎕NINFO⍠('Wildcard' 1)('Recurse' 1)⊢'w/*.txt'
 w/.h.txt  w/D.TXT  w/a.txt  w/b.txt  w/sub/deep/f.txt  w/sub/e.txt 
      0 ⎕NINFO⍠'Recurse' 1⊢'w/f.txt'
 w/sub/deep/f.txt 
      ⍴0 ⎕NINFO⍠'Recurse' 1⊢'w/*.txt'
0
      sort 0 ⎕NINFO⍠'Recurse' 2⊢'w/deep'
 w/sub/deep 
      ⍝ The directory part must be a directory; a wildcard never reaches the server's part.
      ⎕NINFO⍠1⊢'nodir/*'
FILE NAME ERROR: nodir/: Unable to read directory status ("No such file or directory")
|      ⎕NINFO⍠1⊢'nodir/*'
|      ∧
      ⎕NINFO⍠1⊢'w/a.txt/'
FILE NAME ERROR: w/a.txt/: Invalid directory
|      ⎕NINFO⍠1⊢'w/a.txt/'
|      ∧
      ⎕NINFO⍠1⊢'//server'
DOMAIN ERROR: Invalid directory name
|      ⎕NINFO⍠1⊢'//server'
|      ∧
      ⎕NINFO⍠'Recurse' 3⊢'w/*'
DOMAIN ERROR: Invalid use of variant: bad option value
|      ⎕NINFO⍠'Recurse' 3⊢'w/*'
|      ∧
      ⍝ Existence, deletion, copies and moves by wildcard.
      ⎕NEXISTS⍠1⊢'w/*.log' 'w/*.xyz' 'missing/*' 'w/sub/*'
1 0 0 1
      ⊢⎕NDELETE⍠1⊢'w/*.bak'
1
      ⊢⎕NDELETE⍠1⊢'w/*.bak'
0
      ⎕NEXISTS 'w/a.txt.bak'
0
      ⊢⎕MKDIR 'v'
1
      ⊢'v' ⎕NCOPY⍠1⊢'w/?.txt'
3
      sort 0 ⎕NINFO⍠1⊢'v/*'
 v/D.TXT  v/a.txt  v/b.txt 
      'x' ⎕NCOPY⍠1⊢'w/*.txt'
FILE NAME ERROR: x: Not an existing directory
|      'x'⎕NCOPY⍠1⊢'w/*.txt'
|         ∧
      ⊢'v' ⎕NMOVE⍠1⊢'w/*.log'
1
      ⎕NEXISTS 'w/c.log' 'v/c.log'
0 1
      ⊢2 ⎕NDELETE⍠1⊢'w/s*'
1
      ⎕NEXISTS 'w/sub'
0
      ⍝ Copies: a file, files into a directory, a tree; never a directory into itself.
      ⊢'g' ⎕NCOPY 'f'
1
      'g' ⎕NCOPY 'f'
FILE NAME ERROR: g: Already exists
|      'g'⎕NCOPY'f'
|         ∧
      'f'⎕NTIE ¯1
      'abcdefgh' ⎕NAPPEND ¯1
      ⊢'g' ⎕NCOPY⍠'IfExists' 'Replace'⊢'f'
1
      'g'⎕NTIE ¯2
      ⎕NREAD ¯2 80 ¯1
abcabcdefgh
      'x' ⎕NREPLACE ¯1 0
      ⊢'g' ⎕NCOPY⍠'IfExists' 'Skip'⊢'f'
0
      ⎕NREAD ¯2 80 1 0
a
      ⎕NUNTIE ¯1 ¯2
      ⍝ A copy onto the file itself leaves it as it is.
      ⊢'./f' ⎕NCOPY⍠'IfExists' 'Replace'⊢'f'
1
      2 ⎕NINFO 'f'
11
      ⊢'a' ⎕NCOPY (,'f') (,'g')
1 1
      ⎕NEXISTS 'a/f' 'a/g'
1 1
      'g' ⎕NCOPY (,'f') (,'g')
FILE NAME ERROR: g: Not an existing directory
|      'g'⎕NCOPY(,'f')(,'g')
|         ∧
      ⊢'t' ⎕NCOPY 'a'
1
      ⎕NEXISTS 't/b/c' 't/f' 't/d'
1 1 1
      'a' ⎕NCOPY 'a'
FILE NAME ERROR: a: Cannot copy a directory into itself
|      'a'⎕NCOPY'a'
|         ∧
      'a/b' ⎕NCOPY 'a'
FILE NAME ERROR: a: Cannot copy a directory into itself
|      'a/b'⎕NCOPY'a'
|           ∧
      'a' ⎕NCOPY '.'
FILE NAME ERROR: . and .. cannot be copied into an existing directory
|      'a'⎕NCOPY'.'
|         ∧
      ⊢'t' ⎕NCOPY 'a'
1
      ⎕NEXISTS 't/a/f'
1
      't' ⎕NCOPY 'a'
FILE NAME ERROR: t/a/f: Already exists
|      't'⎕NCOPY'a'
|         ∧
      'x' ⎕NCOPY⍠'IfExists' 'Sometimes'⊢'f'
DOMAIN ERROR: Invalid use of variant: 'Sometimes': invalid value
|      'x'⎕NCOPY⍠'IfExists' 'Sometimes'⊢'f'
|         ∧
      ⍝ Moves: a rename when the system can; the source stays when nothing moved.
      ⊢'h' ⎕NMOVE 'g'
1
      ⎕NEXISTS (,'g') (,'h')
0 1
      'h' ⎕NMOVE 'f'
FILE NAME ERROR: h: Already exists
|      'h'⎕NMOVE'f'
|         ∧
      ⊢'h' ⎕NMOVE⍠'IfExists' 'Skip'⊢'f'
0
      ⎕NEXISTS 'f'
1
      'h' ⎕NMOVE⍠'IfExists' 'Replace'⊢'f'
DOMAIN ERROR: Invalid use of variant: bad option value
|      'h'⎕NMOVE⍠'IfExists' 'Replace'⊢'f'
|         ∧
      ⊢'u' ⎕NMOVE 't'
1
      ⎕NEXISTS 't' 'u/b/c'
0 1
      'a' ⎕NMOVE '..'
FILE NAME ERROR: . and .. cannot be moved
|      'a'⎕NMOVE'..'
|         ∧
      ⍝ Deleting: missing names, directories with their contents.
      ⎕NDELETE 'missing'
FILE NAME ERROR: missing: Invalid file or directory ("No such file or directory")
|      ⎕NDELETE'missing'
|      ∧
      ⊢1 ⎕NDELETE 'missing'
0
      ⎕NDELETE 'u'
FILE ACCESS ERROR: u: Unable to delete directory ("Directory not empty")
|      ⎕NDELETE'u'
|      ∧
      ⊢2 ⎕NDELETE 'u'
1
      ⎕NEXISTS (,'u') (,'f') (,'a')
0 1 1
      ⍝ The temporary folder, the unique-name alphabet and its length.
      1739⌶1
bcdfghjklmnpqrstvwxyzBCDFGHJKLMNPQRSTVWXYZ0123456789
      1739⌶2
6
      1 ⎕NINFO 739⌶0
1
      739⌶1
DOMAIN ERROR: Invalid right argument
|      739⌶1
|         ∧
      1739⌶3
DOMAIN ERROR: Invalid right argument
|      1739⌶3
|          ∧
      ⍝ Unique names: six letters before the extension, the directory kept.
      'a/log.txt'⎕NCREATE⍠'Unique' 1⊢¯1
      n←⎕NNAMES[1;]
      (5↑n) (¯4↑n) (⍴n)
 a/log  .txt  15 
      ∧/(6↓¯4↓n)∊1739⌶1
1
      '.profile'⎕NCREATE⍠'Unique' 1⊢¯2
      ⍴⎕NNAMES
2 15
      'nodir/x'⎕NCREATE⍠'Unique' 1⊢¯3
FILE NAME ERROR: Unable to generate a unique file name
|      'nodir/x'⎕NCREATE⍠'Unique' 1⊢¯3
|               ∧
      ⎕NUNTIE ⎕NNUMS
