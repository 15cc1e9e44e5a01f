#! -q
#in a fresh directory
      ⍝ UTF-8 files read sixteen plain bytes at a time: line endings, characters
      ⍝ of 2, 3 and 4 bytes and bad bytes on either side of each 16-byte step
      raw←¯1+⍳256
      put←{(⎕UCS ⍵) raw 10 ⎕NPUT ⍺ 1}
      try←{0::⎕EN ⋄ ⍺⍺ ⍵}
      a←{⍵⍴'abcdefghijklmnopqrstuvwxyz'}
      ⍝ each ending after 15, 16 and 17 letters, then more letters (the endings
      ⍝ that are not reported leave LF)
      ends←(,10)(,13)(13 10)(194 133)(,11)(,12)(226 128 168)
      r←{n←⍵ ⋄ {'f' put (⎕UCS a n),⍵,⎕UCS a 20 ⋄ (t e l)←⎕NGET 'f' 1 ⋄ ⍕(≢¨t),l}¨ends}
      r 15
 15 20 10  15 20 13  15 20 13 10  15 20 133  15 20 10  15 20 10  15 20 10 
      r 16
 16 20 10  16 20 13  16 20 13 10  16 20 133  16 20 10  16 20 10  16 20 10 
      r 17
 17 20 10  17 20 13  17 20 13 10  17 20 133  17 20 10  17 20 10  17 20 10 
      ⍝ CR as the 16th byte and LF as the 17th make one ending
      'f' put (⎕UCS a 15),13 10,⎕UCS a 3
      ⎕NGET 'f' 1
  abcdefghijklmno  abc   UTF-8-NOBOM  13 10 
      ⍝ characters of 2, 3 and 4 bytes after 14-17 letters: the text and its width
      cs←(206 177)(226 130 172)(240 159 152 128)
      w←{n←⍵ ⋄ {'f' put (⎕UCS a n),⍵,⎕UCS a 18 ⋄ t←⊃⎕NGET 'f' ⋄ ⍕(≢t)(⎕DR t)(⎕UCS(n+1)⊃t)}¨cs}
      w 14
 34 160 945  34 160 8364  34 320 128512 
      w 15
 35 160 945  35 160 8364  35 320 128512 
      w 16
 36 160 945  36 160 8364  36 320 128512 
      w 17
 37 160 945  37 160 8364  37 320 128512 
      ⍝ a text of ASCII only stays 1-byte; its last piece shorter than 16
      t←⊃⎕NGET 'f'⊣'f' put ⎕UCS (a 40),LF←⎕UCS 10
      (≢t)(⎕DR t)(¯3↑¯1↓t)
41 80  lmn 
      ⍝ a text that does not end with a line ending gets one, after a long run too
      exact←{t←⍺ ⎕NCREATE 0 ⋄ _←(¯128+256|128+⍵)⎕NAPPEND t 83 ⋄ ⎕NUNTIE t}
      ⎕NDELETE 'f'
      'f' exact ⎕UCS a 32
      ≢⎕NREAD (t←'f' ⎕NTIE 0) 83 ¯1 ⋄ ⎕NUNTIE t
32
      ≢⊃⎕NGET 'f'
33
      ⍴⊃⎕NGET 'f' 1
1
      ⍝ a bad sequence after 16 letters in a file named UTF-8 is an error
      {'f' put (⎕UCS a 17),⍵,⎕UCS a 5 ⋄ {'UTF-8' ⎕NGET ⍵}try 'f'}¨(,128)(,192)(226 130)
92 92 92
      ⍝ a whole text whose encoding is guessed: its length and width once CR LF, CR,
      ⍝ NEL and the separators are one LF each and a last LF is added; bytes that
      ⍝ are not UTF-8 read as Windows-1252
      g←{'f' put ⍵ ⋄ t←⊃⎕NGET 'f' ⋄ (≢t)(⎕DR t)(⎕UCS t)}
      ⍪g¨(97 13 10 98 13 10)(97 13 98 13)(97 226 128 168 98)(206 177 226 128 169)(97 194 133)(240 159 152 128 226 128 168 13 10)(97 233 98)(13 10)(,13)(,97)(206 177)
 4 80  97 10 98 10    
 4 80  97 10 98 10    
 4 80  97 10 98 10    
 3 160  945 10 10     
 2 80  97 10          
 3 320  128512 10 10  
 4 80  97 233 98 10   
 1 80  10             
 1 80  10             
 2 80  97 10          
 2 160  945 10        
