#! -q
#in a fresh directory
      ⍝ 5174⌶: the spaces that a fix from a file linked to it
      (⊂':Namespace Lnk' 'v←1' ':EndNamespace')⎕NPUT'lnk.txt'
      (⊂':Class Two' ':EndClass' ':Namespace Three' ':EndNamespace')⎕NPUT'two.txt'
      ⎕FIX'file://lnk.txt'
      5174⌶'lnk.txt'
 #.Lnk 
      (5174⌶'./lnk.txt')≡,Lnk
1
      ⍝ the name is made absolute by its text: other spellings of it, and a
      ⍝ file that has gone since the fix, find the same space
      ⎕MKDIR'sub'
      ((5174⌶'sub/../lnk.txt')(5174⌶'.//sub/./..//lnk.txt')(5174⌶'sub\..\lnk.txt'))≡3⍴⊂,Lnk
1
      d←⊃1 ⎕NPARTS 'lnk.txt'
      ((5174⌶d,'lnk.txt')(5174⌶d,'sub/../lnk.txt'))≡2⍴⊂,Lnk
1
      ⎕NDELETE'lnk.txt'
      5174⌶'lnk.txt'
 #.Lnk 
      2 ⎕FIX'file://two.txt'
      ⍴5174⌶'two.txt'
2
      ⍝ a file no fix read, and names that cannot be made absolute
      (⊂'x')⎕NPUT'other.txt' ⋄ ⍴5174⌶'other.txt'
0
      ⍝ an empty list shows, and so do a missing file and a folder
      5174⌶'other.txt'

      ≢¨(5174⌶'nosuch.txt')(5174⌶'sub')(5174⌶'/')
0 0 0
      ⍬≡⊃0⍴5174⌶'other.txt'
1
      5174⌶'a',(⎕UCS 0),'b'
DOMAIN ERROR: Unable to normalise the file or directory name
|      5174⌶'a',(⎕UCS 0),'b'
|          ∧
      5174⌶''
DOMAIN ERROR: Unable to normalise the file or directory name
|      5174⌶''
|          ∧
      5174⌶2 3
DOMAIN ERROR
|      5174⌶2 3
|          ∧
      5174⌶300⍴'a'
DOMAIN ERROR: Unable to normalise the file or directory name
|      5174⌶300⍴'a'
|          ∧
      ⍝ a space that has gone is not listed
      ⎕EX'Lnk' ⋄ ⍴5174⌶'lnk.txt'
0
      ⍝ ⎕SRC reads the linked file again
      (⊂':Namespace Lnk2' '⍝ changed' ':EndNamespace')⎕NPUT'lnk.txt' 1
      ⎕FIX'file://lnk.txt' ⋄ ⍴⎕SRC Lnk2
Read content from "lnk.txt"
3
      (⊂':Namespace Lnk2' '⍝ changed' '⍝ again' ':EndNamespace')⎕NPUT'lnk.txt' 1
      ⍴⎕SRC Lnk2
Read content from "lnk.txt"
4
      ⍝ a file that has gone: the file error, with the message's own text
      ⎕NDELETE 'lnk.txt' ⋄ ⎕SRC Lnk2
There was an error ("FILE NAME ERROR") with the specified file
FILE NAME ERROR
|      ⎕NDELETE'lnk.txt' ⋄ ⎕SRC Lnk2
|                          ∧
      )clear
clear ws
      ⍝ 5175⌶: whether a line decides what lines hold, the kind and the form
      5175⌶':Namespace n' ':EndNamespace'
1 256 1
      5175⌶'' '⍝ a comment' ':Interface i'
1 1024 1
      5175⌶,⊂'r←f x'
1 1 1
      5175⌶,⊂'<a/>'
1 128 3
      5175⌶,⊂'[1,2]'
1 16 2
      5175⌶'' '⍝ only comments'
0 16 0
      5175⌶'abc'
DOMAIN ERROR
|      5175⌶'abc'
|          ∧
      5175⌶1 2
DOMAIN ERROR
|      5175⌶1 2
|          ∧
      5175⌶(1 2)(3 4)
DOMAIN ERROR
|      5175⌶(1 2)(3 4)
|          ∧
      5175⌶2 2⍴⊂'a'
DOMAIN ERROR
|      5175⌶2 2⍴⊂'a'
|          ∧
      ⍝ 5176⌶ and 5177⌶ with nothing linked: one vector of defaults
      5176⌶0
|      00000000  LF  0 
      5177⌶0
     0    0 0  00000000  1970 1 1 0 0 0 0  
      ⍝ 5179⌶: the facts of a space linked to a file
      (⊂':Namespace L1' ':Namespace Inner' ':EndNamespace' 'v←1' ':EndNamespace')⎕NPUT'l1.txt'
      ⎕FIX'file://l1.txt'
      f←5179⌶L1
      (⍴f)((⊃f)≡L1)(2⊃f)(f[3 5 6])(4⊃f)
 8  1  #  9 0 0  l1.txt 
      (8=≢7⊃f)(∧/(7⊃f)∊'0123456789abcdef')(⍴8⊃f)(2020<⊃8⊃f)
1 1  7  1
      g←5179⌶L1.Inner
      (g[3 5 6])((2⊃g)≡L1)
 9 1 2  1
      (5179⌶'L1')≡f
1
      ⍝ by name only in the current namespace
      (5179⌶'L1.Inner')≡5179⌶'nosuch'
1
      L1.(5179⌶'Inner')≡g
1
      5179⌶'nosuch'
    0    0 0  00000000  1970 1 1 0 0 0 0 
      5179⌶1 2
DOMAIN ERROR
|      5179⌶1 2
|          ∧
      ⍝ 5176⌶: the file's record
      r←5176⌶0
      (⍴r)((⊃⊃r)≡4⊃f)(1↓⊃r)
 1  1   UTF-8  f0f2bbe8  CRLF  0 
      (3⊃⊃r)≡7⊃f
1
      ⍝ 5177⌶ lists every linked space; 5178⌶ drops a link
      ⍴5177⌶0
2
      (5177⌶0)∊f g
1 1
      5178⌶'L1.Inner'
1
      5178⌶'L1.Inner'
0
      (5177⌶0)≡,⊂f
1
      5178⌶L1
1
      5177⌶0
     0    0 0  00000000  1970 1 1 0 0 0 0  
      5178⌶'nosuch'
0
      5178⌶2
DOMAIN ERROR
|      5178⌶2
|          ∧
      ⎕SRC L1
NONCE ERROR
|      ⎕SRC L1
|      ∧
      )clear
clear ws
      ⍝ functions and operators fixed from a file are linked to it, by name
      (⊂'r←twice x' 'r←2×x')⎕NPUT'tw.aplf'
      (⊂,⊂'double←{2×⍵}')⎕NPUT'db.aplf'
      (⊂'r←(f twice2)x' 'r←f f x')⎕NPUT'op.aplf'
      2 ⎕FIX¨'file://tw.aplf' 'file://db.aplf' 'file://op.aplf'
      (twice 3)(double 4)(-twice2 5)
6 8 5
      ↑6↑¨5179⌶¨'twice' 'double' 'twice2'
 twice   #  3  tw.aplf  0 0
 double  #  3  db.aplf  0 0
 twice2  #  4  op.aplf  0 0
      (≢7⊃5179⌶'twice')(⍴8⊃5179⌶'double')
8  7 
      5174⌶'tw.aplf'
 twice 
      (5177⌶0)≡5179⌶¨'twice' 'double' 'twice2'
1
      ⍝ fixed from lines, a function has no file to be linked to
      ⎕FIX 'r←plain x' 'r←x'
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX'r←plain x' 'r←x'
|      ∧
      (5179⌶'plain')≡5179⌶'nosuch'
1
      ⍝ a copy into a space, refixing, and the workspace commands keep the link
      ns←⎕NS'twice' 'twice2'
      6↑ns.(5179⌶'twice2')
 twice2  #.[Namespace]  4  op.aplf  0 0
      (⊂'r←twice x' 'r←3×x')⎕NPUT'tw.aplf' 1
      2 ⎕FIX'file://tw.aplf'
      (twice 3),3⊃5179⌶'twice'
9 3
      )save links
links.vws saved TIME
      )clear
clear ws
      )load links
DIR/links.vws saved TIME
      ↑6↑¨5179⌶¨'twice' 'double'
 twice   #  3  tw.aplf  0 0
 double  #  3  db.aplf  0 0
      )clear
clear ws
      )copy links twice
DIR/links.vws saved TIME
      'double' ⎕CY 'links'
      ↑6↑¨5179⌶¨'twice' 'double'
 twice   #  3  tw.aplf  0 0
 double  #  3  db.aplf  0 0
      ⍝ ⎕FX of the same name ends the link; 5178⌶ drops it
      ⎕FX 'r←twice x' 'r←x'
twice
      3⊃5179⌶'twice'
0
      5178⌶'double'
1
      5178⌶'double'
0
      (double 1),3⊃5179⌶'double'
2 0
