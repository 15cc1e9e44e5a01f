#! -q APLNID=5
#in a fresh directory
      ⍝ 3317⌶ gives the running thread a substitute user number for component files, 0 for none, and returns the previous one.
      3317⌶1 2
RANK ERROR: Invalid option value
|      3317⌶1 2
|          ∧
      3317⌶¯1
DOMAIN ERROR: Invalid option value
|      3317⌶¯1
|          ∧
      3317⌶2*32
DOMAIN ERROR: Invalid option value
|      3317⌶2*32
|          ∧
      ⎕←3317⌶7
0
      ⎕←3317⌶0
7
      ⍝ In a file that records history the substitute is the user the access matrix is read for, and it stamps the components and the last update.
      'h'⎕FCREATE 1
      (2 3⍴5 ¯1 0 7 1 0)⎕FSTAC 1
      'a'⎕FAPPEND 1
      {}3317⌶7
      ⎕FREAD 1 1
a
      'b'⎕FAPPEND 1
FILE ACCESS ERROR: Prohibited by access matrix
|      'b'⎕FAPPEND 1
|         ∧
      {}3317⌶9
      ⎕FREAD 1 1
FILE ACCESS ERROR: Prohibited by access matrix
|      ⎕FREAD 1 1
|      ∧
      {}3317⌶0
      (3 3⍴5 ¯1 0 7 1 0 8 ¯1 0)⎕FSTAC 1
      {}3317⌶8
      'c'⎕FAPPEND 1
      2⊃⎕FRDCI 1 2
8
      (⎕FHIST 1)[;1]
5 0 5 0 8
      ⍝ The access worked out for one thread's user is never another thread's: a new thread acts as the process's own user.
      {}3317⌶7
      ⎕FREAD 1 1
a
      ⎕TSYNC {'d'⎕FAPPEND 1}&0
3
      'e'⎕FAPPEND 1
FILE ACCESS ERROR: Prohibited by access matrix
|      'e'⎕FAPPEND 1
|         ∧
      {}3317⌶8
      ⍝ Each thread has its own: a new one starts with none.
      ⎕TSYNC {3317⌶⍵}&3
0
      ⎕←3317⌶0
8
      ⎕FUNTIE 1
      ⍝ A file without history grants by the process's user number; the substitute still stamps its components.
      'b'(⎕FCREATE⍠('J' 0)('C' 0))2
      (1 3⍴7 1 0)⎕FSTAC 2
      {}3317⌶7
      'x'⎕FAPPEND 2
      2⊃⎕FRDCI 2 1
7
      ⎕FUNTIE 2
      ⍝ Another user's file is closed to a substitute other than the process's own number.
      {}3317⌶0
      'h.vcf'⎕NTIE ¯1
      (9,7⍴0)⎕NREPLACE ¯1 112 83
      ⎕NUNTIE ¯1
      'h'⎕FTIE 1
      ⎕FREAD 1 1
a
      ⎕FUNTIE 1
      {}3317⌶7
      'h'⎕FTIE 1
FILE ACCESS ERROR: User number override active: no access to other user's files
|      'h'⎕FTIE 1
|         ∧
      {}3317⌶5
      'h'⎕FTIE 1
      ⎕FREAD 1 1
a
      ⎕FUNTIE 1
      ⍝ ⎕FCOPY under a substitute: the new file is the process's and the copy writes it (its matrix comes last); its last update is the substitute's; the components keep their writers.
      {}3317⌶0
      'k'⎕FCREATE 1
      (3 3⍴5 ¯1 0 7 ¯1 0 8 ¯1 0)⎕FSTAC 1
      'a'⎕FAPPEND 1
      {}3317⌶7
      'b'⎕FAPPEND 1
      {}3317⌶8
      'kc'⎕FCOPY 1
2
      (⎕FHIST 2)[1 3 5;1]
5 5 8
      {2⊃⎕FRDCI ⍵}¨(2 1)(2 2)
5 7
      (⎕FRDAC 1)≡⎕FRDAC 2
1
      'kr'(⎕FCOPY⍠'RawMode' 1)1
3
      {2⊃⎕FRDCI ⍵}¨(3 1)(3 2)
5 7
      {}3317⌶0
      ⎕FUNTIE 1 2 3
