#! -q
#in a fresh directory
      ⍝ Long reads land at a place chosen by the file offset: the elements, their
      ⍝ type and the tie's position are as for any other read.
      'long'⎕NCREATE ¯1
      b←¯128+256|⍳2097152+37
      b ⎕NAPPEND ¯1 83
      r←⎕NREAD ¯1 83 ¯1 0
      (r≡b),⎕NSIZE ¯1
1 2097189
      ⍝ at offsets that put the result at each place in its page
      ∧/{(⎕NREAD ¯1 83 1048576 ⍵)≡1048576↑⍵↓b}¨1 7 8 4095 4096 100000
1
      ⍝ the position after a read without an offset
      x←⎕NREAD ¯1 83 1048576 5 ⋄ y←⎕NREAD ¯1 83 1048576
      y≡1048576↑1048581↓b
1
      ⍝ 8-byte and 16-byte elements at odd offsets
      f←(⍳131072)÷3
      0 ⎕NRESIZE ¯1 ⋄ 'xyz' ⎕NAPPEND ¯1 80 ⋄ f ⎕NAPPEND ¯1 645
      f≡⎕NREAD ¯1 645 131072 3
1
      z←(⍳65536)+0J1×⌽⍳65536
      0 ⎕NRESIZE ¯1 ⋄ 'ab' ⎕NAPPEND ¯1 80 ⋄ z ⎕NAPPEND ¯1 1289
      z≡⎕NREAD ¯1 1289 65536 2
1
      ⍝ a count beyond the file reads what is there
      ⍴⎕NREAD ¯1 1289 100000 2
65536
      ⎕NUNTIE ¯1
