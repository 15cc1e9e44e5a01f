#! -q
      ⎕PW←200
      LF←⎕UCS 10 ⋄ CR←⎕UCS 13
      try←{0::⎕EN ⎕DMX.Message ⋄ ⍺⍺ ⍵}
      ⍝ a vector of lines under Optimise 1 gives what the general path gives
      eq←{((⍺⍺ ⍠ 'Optimise' 1)⍵)≡(⍺⍺ ⍠ 'Optimise' 0)⍵}
      ⍝ no lines, one empty line, lines holding endings, 2- and 4-byte characters,
      ⍝ lines of different widths, scalar lines
      ls←(0⍴⊂'')(,⊂'')('ab' 'ba')('abba',LF,'ba' 'a')('⍺b' 'a')((⎕UCS 128512 97)'ab')('a'('b',CR,LF,'a',CR))('a' (,'b'))
      ps←(,'a')'ab' 'ba'('a' 'ab')('b' 'a')
      ps∘.{(⍺ ⎕S 0 1 2 3 eq ⍵)∧(⍺ ⎕R 'xy' eq ⍵)∧(⍺ ⎕S 0 3 ⍠ 'OM' 1)eq ⍵}ls
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
      ⍝ modes, endings, wide replacements, ResultText, ⎕S strings and counts
      f←{(⍺ ⎕R '' ⍠ 'Mode' 'D' eq ⍵)∧(⍺ ⎕R '⍺' ⍠ 'Mode' 'M' eq ⍵)∧(⍺ ⎕R (⎕UCS 128512) ⍠ 'EOL' 'LF' eq ⍵)}
      g←{(⍺ ⎕R 'q' ⍠ 'ResultText' 'Simple' eq ⍵)∧(⍺ ⎕S '&' eq ⍵)∧(⍺ ⎕S 'x' eq ⍵)∧(⍺ ⎕R ('a',LF,'b') eq ⍵)}
      ps∘.{(⍺ f ⍵)∧⍺ g ⍵}ls
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
1 1 1 1 1 1 1 1
      'a' ⎕R 'b' ⊢ 'ab' 'ca' 'xyz'
 bb  cb  xyz 
      z←'a' ⎕R 'b' ⊢ 0⍴⊂'' ⋄ (⍴z)(≡z)
 0  2
      z←'a' ⎕R 'b' ⊢ ,⊂'' ⋄ (⍴z)(⍴⊃z)
 1  0 
      ⍝ a line holding an ending becomes two
      'a' ⎕R 'b' ⊢ ('a',LF,'ca') 'x'
 b  cb  x 
      ⍝ a replacement holding an ending makes more lines
      ⍴'a' ⎕R ('1',LF,'2') ⊢ 'xay' 'a'
4
      'o' ⎕S 0 2 ⊢ 'foo' 'bar' 'oo'
 1 0  2 0  0 2  1 2 
      ⍝ each line is as narrow as its characters
      ⎕DR¨'a' ⎕R '⍺' ⊢ 'xay' 'bb' 'q'
160 80 80
      ⍝ Optimise 2 still refuses lines; other checks come after the input's
      ('a' ⎕R 'b' ⍠ 'Optimise' 2) try 'ab' 'cd'
11  Cannot optimise: single character array input required 
      ('a' ⎕R 'b' ⍠ 'Optimise' 2 ⍠ 'IC' 1) try 'ab' 'cd'
11  Cannot optimise: single character array input required 
      ⍝ malformed lines: the same errors on both paths
      'a' ⎕R 'b' try 'ab' 1
11  Invalid input source 
      ('a' ⎕R 'b' ⍠ 'Optimise' 0) try 'ab' 1
11  Invalid input source 
      'a' ⎕R 'b' try 'ab' (2 2⍴'a')
4  Invalid input source 
      ('a' ⎕R 'b' ⍠ 'Optimise' 0) try 'ab' (2 2⍴'a')
4  Invalid input source 
      'a' ⎕R 'b' try 2 2⍴⊂'ab'
4  Invalid input source 
      ⍝ many lines: every one searched and cut again
      t←2000⍴'the cat' 'sat on' 'the mat'
      r←'at' ⎕R 'og' ⊢ t
      (⍴r)(3↑r)(¯1↑r)
 2000   the cog  sog on  the mog    sog on  
      ('at' ⎕R 'og' eq t)∧('at' ⎕S 0 2 eq t)
1
      ⍝ the output cut where its lines ended in the input: lines emptied, a CR alone
      ⍝ before a line that comes out empty (the two make one ending), endings of
      ⍝ every kind inside lines, replacements that hold an ending, other EOLs
      ins←(,⊂'a',CR,'X',LF,'b')(('a',CR,'X') 'b')(('a',CR) (,'X') 'b')(('a',CR) (,'X'))((,'X') (,'X'))(('X',(⎕UCS 133),'X',(⎕UCS 8232),'aX',(⎕UCS 11 12),'X') 'b')(('aX',CR,LF,'X',CR,'X',LF,'X') '')
      reps←'' 'y' ('y',LF,'z') ('y',⎕UCS 133)
      reps∘.{('X' ⎕R ⍺ eq ⍵)∧('X' ⎕R ⍺ ⍠ 'EOL' 'LF' eq ⍵)∧('X' ⎕R ⍺ ⍠ 'EOL' 'CR' eq ⍵)}ins
1 1 1 1 1 1 1
1 1 1 1 1 1 1
1 1 1 1 1 1 1
1 1 1 1 1 1 1
      ≢¨'X' ⎕R '' ⊢ ,⊂'a',CR,'X',LF,'b'
1 1
      ≢¨'X' ⎕R '' ⊢ ('a',CR,'X') 'b'
1 0 1
