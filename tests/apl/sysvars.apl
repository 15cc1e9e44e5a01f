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
      ⎕SE←1
SYNTAX ERROR
|      ⎕SE←1
|         ∧
