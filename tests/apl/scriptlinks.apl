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
      2 ⎕FIX'file://two.txt'
      ⍴5174⌶'two.txt'
2
      ⍝ a file no fix read, and names that cannot be made absolute
      (⊂'x')⎕NPUT'other.txt' ⋄ ⍴5174⌶'other.txt'
0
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
