#! -q
#in a fresh directory
      ⍝ Locks never merge, not even those of one tie: an exclusive lock over part of one the tie holds is refused.
      'f'⎕NCREATE ¯1
      (100⍴'x') ⎕NAPPEND ¯1
      './f'⎕NTIE ¯2
      2 ⎕NLOCK ¯1 0 10
      2 0 ⎕NLOCK ¯1 5 10
TIMEOUT: Unable to lock file
|      2 0 ⎕NLOCK ¯1 5 10
|          ∧
      ⍝ A shared lock over the tie's own exclusive one is granted; each is unlocked in turn, the exclusive first.
      1 0 ⎕NLOCK ¯1 0 10
      0 ⎕NLOCK ¯1 0 10
      2 0 ⎕NLOCK ¯2 0 10
TIMEOUT: Unable to lock file
|      2 0 ⎕NLOCK ¯2 0 10
|          ∧
      1 0 ⎕NLOCK ¯2 0 10
      ⍝ An unlock of a range not locked as named is refused at once, never waited for.
      0 ⎕NLOCK ¯1 5 10
DOMAIN ERROR: Unable to lock file
|      0 ⎕NLOCK ¯1 5 10
|        ∧
      0 ⎕NLOCK ¯1 0 10
      0 ⎕NLOCK ¯1 0 10
DOMAIN ERROR: Unable to lock file
|      0 ⎕NLOCK ¯1 0 10
|        ∧
      0 ⎕NLOCK ¯2 0 10
      2 0 ⎕NLOCK ¯1
      ⎕NUNTIE ⎕NNUMS
