#! -q
#in a fresh directory
      ⎕PW←200
      LF←⎕UCS 10 ⋄ CR←⎕UCS 13
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      try2←{0::⎕EN ⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      ⍝ A tied file as input: read from its position to its end, its lines the blocks
      ('ab',CR,LF,'cab',LF,'x') ⎕NPUT 'in.txt'
      'in.txt' ⎕NTIE ¯1
      'a' ⎕R 'A' ⊢¯1
 Ab  cAb  x 
      ⍝ at the end: one empty block
      'a' ⎕R 'A' ⊢¯1

      {}⎕NREAD ¯1 80 0 0 ⋄ 'a' ⎕S 0 1 2 ⊢¯1
 0 1 0  1 1 1 
      {}⎕NREAD ¯1 80 0 3 ⋄ 'a' ⎕S '&' ⊢¯1
 a 
      ⍝ in document mode the whole file is one block
      {}⎕NREAD ¯1 80 0 0 ⋄ ('b\s+c' ⎕S 0 1 ⍠'Mode' 'D') ¯1
 1 4 
      ⍝ A tied file as output: a line per block, added at the end; a result only when used
      'out.txt' ⎕NCREATE ¯2
      {}⎕NREAD ¯1 80 0 0 ⋄ ¯2 ('a' ⎕R 'A') ¯1
      ⎕UCS ⎕NREAD ¯2 80 ¯1 0
65 98 13 10 99 65 98 13 10 120 13 10
      {}⎕NREAD ¯1 80 0 0 ⋄ z←¯2 ('b' ⎕R 'B') ¯1 ⋄ z
24
      ⍝ a text that ends with a line ending gets no other
      ¯2 ('x' ⎕R ('X',LF)) 'x'
      ¯2↑⎕UCS ⎕NREAD ¯2 80 ¯1 0
88 10
      ⍝ ⎕S writes texts, never codes
      'o2.txt' ⎕NCREATE ¯3
      ¯3 ('a' ⎕S '<&>') 'banana' ⋄ ¯3 ('n' ⎕S {⍵.Match,'!'}) 'an'
      ⎕UCS ⎕NREAD ¯3 80 ¯1 0
60 97 62 13 10 60 97 62 13 10 60 97 62 13 10 110 33 13 10
      ¯3 ('a' ⎕S 0) try2 'banana'
11  Output array cannot be written to a stream 
      ¯3 ('a' ⎕S {1}) try2 'xa'
11  Output array cannot be written to a stream 
      ¯3 ('é' ⎕R 'é' ⍠'OutEnc' 'ASCII') try2 'é'
92  Output stream translation error 
      ⍝ a mark chooses the input's encoding; OutEnc "Implied" writes it into an empty file
      (('aé',LF,'b') 'UTF-16LE-BOM') ⎕NPUT 'src16.txt'
      'src16.txt' ⎕NTIE ¯4 ⋄ 'u16.txt' ⎕NCREATE ¯5
      ¯5 ('é' ⎕R 'E' ⍠'InEnc' 'ASCII') ¯4
      ⎕NREAD ¯5 83 ¯1 0
¯1 ¯2 97 0 69 0 13 0 10 0 98 0 13 0 10 0
      ⍝ away from the start no mark is looked for
      {}⎕NREAD ¯4 80 0 2 ⋄ ('é' ⎕R 'E' ⍠'InEnc' 'UTF-16LE') ¯4
 aE  b 
      ⍝ errors
      (97 ¯61 40) ⎕NAPPEND ¯1 83 ⋄ {}⎕NREAD ¯1 80 0 0
      ('a' ⎕R 'b') try ¯1
92  Invalid character in input stream 
      ⍝ a failed run leaves its input tie where the reading began
      ⎕NREAD ¯1 80 1
a
      ⎕NUNTIE ¯2
      ¯2 ('a' ⎕R 'b') try2 'a'
18  Output stream not tied 
      ('a' ⎕R 'b') try ¯2
18  Input stream not tied 
      ⎕NUNTIE ⎕NNUMS
