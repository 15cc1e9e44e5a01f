#! -q
#in a fresh directory
      ⍝ ⎕FIX of a file: each encoding and line ending the file may have
      enc←('UTF-8' 10)('UTF-8' (13 10))('UTF-8-BOM' (13 10))('UTF-16LE' 10)('UTF-16LE' (13 10))('UTF-16BE' (13 10))
      {((':Namespace E',⍕⍵) ('v←',⍕⍵) ':EndNamespace') (⊃⍵⊃enc) (2⊃⍵⊃enc) ⎕NPUT 'e',(⍕⍵),'.txt'}¨⍳≢enc
      {⎕FIX 'file://e',(⍕⍵),'.txt'}¨⍳≢enc
      E1.v E2.v E3.v E4.v E5.v E6.v
1 2 3 4 5 6
      ⍝ ⎕SRC gives the lines without their line ends
      (≢¨⎕SRC E5)≡≢¨':Namespace E5' 'v←5' ':EndNamespace'
Read content from "e5.txt"
1
      ⍝ a function from a file
      (⊂'r←twice x' 'r←2×x') ⎕NPUT 'fn.txt'
      2 ⎕FIX 'file://fn.txt'
      twice 4
8
      ⍝ files that hold no code: XML, JSON
      (,⊂'<a/>')⎕NPUT 'x.xml' ⋄ (,⊂'[1,2]')⎕NPUT 'j.json'
      ⎕FIX 'file://x.xml'
DOMAIN ERROR: The type of code in "x.xml" could not be inferred
|      ⎕FIX'file://x.xml'
|      ∧
      ⎕FIX 'file://j.json'
DOMAIN ERROR: The type of code in "j.json" could not be inferred
|      ⎕FIX'file://j.json'
|      ∧
      ⍝ a file that is not there, a folder, an empty name
      ⎕FIX 'file://nosuch.txt'
FILE NAME ERROR: Unable to open file
|      ⎕FIX'file://nosuch.txt'
|      ∧
      ⎕MKDIR 'sub'
      ⎕FIX 'file://sub'
FILE ACCESS ERROR: Unable to open file
|      ⎕FIX'file://sub'
|      ∧
      ⎕FIX 'file://'
FILE NAME ERROR: Unable to open file
|      ⎕FIX'file://'
|      ∧
      ⍝ a file of blank and comment lines fixes nothing and gives no result
      (⊂'' '⍝ nothing here' '   ')⎕NPUT 'blank.txt'
      ⎕FIX 'file://blank.txt'
      r←⎕FIX 'file://blank.txt'
VALUE ERROR: No result was provided when the context expected one
|      r←⎕FIX'file://blank.txt'
|        ∧
