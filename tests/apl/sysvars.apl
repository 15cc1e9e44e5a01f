#! -q
      ⎕IO←0
      ⎕IO
0
      ⎕IO←2
DOMAIN ERROR
|      ⎕IO←2
|         ∧
      ⎕IO←1 1
LENGTH ERROR
|      ⎕IO←1 1
|         ∧
      ⎕PW←42
      ⎕PW
42
      ⎕PW←41
DOMAIN ERROR
|      ⎕PW←41
|         ∧
      ⎕PP←34
      ⎕PP←35
DOMAIN ERROR
|      ⎕PP←35
|         ∧
      ⎕WX←2
DOMAIN ERROR
|      ⎕WX←2
|         ∧
      ⎕PP←1E20
DOMAIN ERROR
|      ⎕PP←1E20
|         ∧
      ⎕PW←¯1E19
DOMAIN ERROR
|      ⎕PW←¯1E19
|         ∧
      ⎕RTL←1E20
DOMAIN ERROR
|      ⎕RTL←1E20
|          ∧
      ⎕ML←¯1E300
DOMAIN ERROR
|      ⎕ML←¯1E300
|         ∧
      ⎕WX←1E19
DOMAIN ERROR
|      ⎕WX←1E19
|         ∧
      ⎕FR←¯1E20
DOMAIN ERROR
|      ⎕FR←¯1E20
|         ∧
      ⎕PP←2147483648
DOMAIN ERROR
|      ⎕PP←2147483648
|         ∧
      ⎕PW←¯2147483649
DOMAIN ERROR
|      ⎕PW←¯2147483649
|         ∧
      ⎕PP ⎕PW ⎕RTL ⎕ML ⎕WX ⎕FR
34 42 0 1 3 645
      ⎕FR←1287
      ⎕FR
1287
      ⎕FR←1000
DOMAIN ERROR
|      ⎕FR←1000
|         ∧
      ⎕ML←3
      ⎕ML
3
      ⎕LX←'abc'
      ⎕LX
abc
      ⎕WSID
CLEAR WS
      ⎕WSID←'abc'
      ⎕WSID
abc
      ⎕WSID←'abc.txt'
      ⎕WSID
abc.txt
      ⍝ a name of more than 259 characters, its extension added, is no file name
      ⎕WSID←256⍴'a'
LENGTH ERROR: File name is too long
|      ⎕WSID←256⍴'a'
|           ∧
      ⎕WSID←(256⍴'a'),'.txt'
LENGTH ERROR: File name is too long
|      ⎕WSID←(256⍴'a'),'.txt'
|           ∧
      ⎕WSID
abc.txt
      ⎕WSID←255⍴'a' ⋄ ⍴⎕WSID
255
      ⎕SE←1
SYNTAX ERROR
|      ⎕SE←1
|         ∧
      ⎕TNAME

      ⎕TNAME←'worker'
      ⎕TNAME
worker
      ⎕TNAME←1
DOMAIN ERROR
|      ⎕TNAME←1
|            ∧
      ⎕TRAP

      ⎕TRAP←11 'N'
      ⎕TRAP
  11 N 
      ⎕TRAP←(999 'E' 'x')((0 1000) 'S')
      ⎕TRAP
  999 E x    0 1000 S 
      ⎕TRAP←11 'E'
LENGTH ERROR
|      ⎕TRAP←11 'E'
|           ∧
      ⎕TRAP←11 'N' 'x'
LENGTH ERROR
|      ⎕TRAP←11 'N' 'x'
|           ∧
      ⎕TRAP←11 'X' 'x'
DOMAIN ERROR
|      ⎕TRAP←11 'X' 'x'
|           ∧
      ⎕TRAP←11 'SN'
RANK ERROR
|      ⎕TRAP←11 'SN'
|           ∧
      ⎕TRAP←¯1 'S'
DOMAIN ERROR
|      ⎕TRAP←¯1 'S'
|           ∧
      ⎕TRAP
  999 E x    0 1000 S 
      ⎕AVU←1 2 3
LENGTH ERROR
|      ⎕AVU←1 2 3
|          ∧
      ⎕AVU←⎕AVU-⎕AVU
DOMAIN ERROR
|      ⎕AVU←⎕AVU-⎕AVU
|          ∧
      ⎕AVU←⎕AVU+65536
DOMAIN ERROR
|      ⎕AVU←⎕AVU+65536
|          ∧
      ⎕AVU←⎕AVU
      ⎕SM←1
RANK ERROR
|      ⎕SM←1
|         ∧
      ⎕USING←'System'
      ≢⎕USING
1
      ⎕USING←''
      ⎕DMX←1
NONCE ERROR
|      ⎕DMX←1
|          ∧
