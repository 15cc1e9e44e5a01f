#! -q
#in a fresh directory
      ⍝ A name within the interpreter's limit that the file system refuses: its reason.
      (255⍴'k')⎕FCREATE 3
FILE NAME ERROR: Unable to create file ("File name too long")
|      (255⍴'k')⎕FCREATE 3
|               ∧
