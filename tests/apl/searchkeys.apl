#! -q
      ⍝ int32 keys: a direct table over a short range, a hash table over a wide one; the first occurrence wins
      T←40000+3 1 4 1 5 9 2 6 5 3 5 8 9 7 9 3 2 3 8 4
      T⍳40000+⍳12
2 7 1 3 5 8 14 12 6 21 21 21
      T←100000×3 1 4 1 5 9 2 6 5 3 5 8 9 7 9 3 2 3 8 4
      T⍳100000×⍳12
2 7 1 3 5 8 14 12 6 21 21 21
      ⍝ an int32 table searched with int8 and int16 values
      T←40000 ¯1 ¯128 ¯32768 5,⍳20
      T⍳¯1 ¯128 5 7 0 1 2 3 4 5 6 8 9 10
2 3 5 12 26 6 7 8 9 5 11 13 14 15
      T⍳¯32768 ¯1 300 5 ¯5 40000 7 1 2 3 4
4 2 26 5 26 1 12 6 7 8 9
      ⍝ the same array on both sides
      X←100000×?1000⍴50 ⋄ (X⍳X)≡1++/∧\X∘.≠X
1
      X←40000+?1000⍴50 ⋄ (X⍳X)≡1++/∧\X∘.≠X
1
      (X∊X)≡∨/X∘.=X
1
      ⍝ membership of a wide table holding both extremes, the smallest or the largest int32: a value no key has marks an empty slot, or the slots hold positions
      P←(¯2147483647-1),0,2147483647,1000000×¯3+⍳40
      T←(¯2147483647-1),2147483647,1000000×⍳40
      (P∊T)≡∨/P∘.=T
1
      3↑P∊T
1 0 1
      T←(¯2147483647-1),1000000×⍳40
      (P∊T)≡∨/P∘.=T
1
      3↑P∊T
1 0 0
      T←2147483647,1000000×⍳40
      (P∊T)≡∨/P∘.=T
1
      3↑P∊T
0 0 1
      T←40000+⍳100 ⋄ P←40000+¯20+⍳150 ⋄ (P∊T)≡∨/P∘.=T
1
      ⍝ 1- and 2-byte items: tables indexed by value; int16 values outside the int8 range are never found
      (¯5+⍳20)⍳300 ¯300 5 ¯4 0 14 15 1000 ¯1000 3
21 21 10 1 5 19 20 21 21 8
      (1000×¯8+⍳17)∊1000×⍳5
0 0 0 0 0 0 0 0 1 1 1 1 1 0 0 0 0
      'αβγδεζηθικλμνξοπρστυ'⍳'βaτυxαεκβγδ'
2 21 19 20 21 1 5 10 2 3 4
      'hello world'⍳'hλo dμlewrl'
1 12 5 6 11 12 3 2 7 9 3
      (¯3+⍳30)∩1000 5 ¯2 7 300
¯2 5 7
      'mississippi river'∩'sip'
ississippii
      X←?1000⍴100 ⋄ (X⍳X)≡1++/∧\X∘.≠X
1
      X←¯20000+?1000⍴40000 ⋄ (X⍳X)≡1++/∧\X∘.≠X
1
      ⍝ index-of of 2-byte items checks each answer for fewer than 5000 lookups and fills the table from 5000 on
      X←¯20000+?300⍴40000 ⋄ Y←X[?5000⍴300],¯20000+?5000⍴40000
      ((Y↑⍨4999)⍳⍨X)≡1++/∧\(Y↑⍨4999)∘.≠X
1
      (X⍳Y)≡1++/∧\Y∘.≠X
1
      (Y∊X)≡∨/Y∘.=X
1
      (Y∩X)≡(∨/Y∘.=X)/Y
1
      ⍝ major cells of 4 bytes are keys of the 4-byte kernels; cells of 1 or 2 bytes index a table over every key
      M←4 2⍴1000 2 3 4 1000 2 5 6 ⋄ M⍳3 2⍴5 6 1000 2 9 9
4 1 5
      M←4 4⍴'abcdefghabcdijkl' ⋄ M⍳2 3 4⍴'ijklabcdmnopefghabcdzzzz'
4 1 5
2 1 5
      M←5 2⍴'abcdabefgh' ⋄ M⍳2 2 2⍴'efabxxgh'
4 1
6 5
      M←5 1⍴'abcae' ⋄ M⍳4 1⍴'eaxc'
5 1 6 3
      X←100 2⍴?200⍴5 ⋄ (X⍳X)≡1++/∧\(↓X)∘.≢↓X
1
      X←100 4⍴?400⍴3 ⋄ Y←50 4⍴?200⍴3 ⋄ (X⍳Y)≡1++/∧\(↓Y)∘.≢↓X
1
      X←100 2⍴1000×?200⍴300 ⋄ Y←50 2⍴1000×?100⍴300 ⋄ (X⍳Y)≡1++/∧\(↓Y)∘.≢↓X
1
      f←M∘⍳ ⋄ f 4 1⍴'eaxc'
5 1 6 3
      f 2 1⍴'ba'
2 1
      ⍝ unique of cells of 4 bytes: a bit table over a short range, else a hash of the keys (of positions when both int32 extremes occur)
      ∪100000×3 1 3 2 1
300000 100000 200000
      ⍝ negative keys, a least key off a multiple of 8, neighbours sharing a byte of the bit table, counts not a multiple of 4
      ∪¯70001 ¯69999 ¯70001 ¯69990 ¯69999 ¯70000 ¯69990
¯70001 ¯69999 ¯69990 ¯70000
      ∪(¯70005+⍳9),(¯70005+⍳9),¯70005
¯70004 ¯70003 ¯70002 ¯70001 ¯70000 ¯69999 ¯69998 ¯69997 ¯69996 ¯70005
      X←¯100003+?5001⍴100000 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      ∪5 4⍴'abcdefghabcdijklefgh'
abcd
efgh
ijkl
      ∪3 2⍴1000 2 3 4 1000 2
1000 2
   3 4
      X←1000000×?1000⍴1000 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      X←(¯2147483647-1),2147483647,1000000×?1000⍴1000 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      X←2147483647,1000000×?1000⍴1000 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      X←(¯2147483647-1),1000000×?1000⍴1000 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      X←200 4⍴?800⍴3 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      ⍴∪0 4⍴'a'
0 4
      ⍴∪5 32⍴1 0 1
3 32
      ⍝ union, without and intersection of 1- and 2-byte items: the items present or absent appended
      (⍳5)∪(1000×⍳10),⍳10
1 2 3 4 5 1000 2000 3000 4000 5000 6000 7000 8000 9000 10000 6 7 8 9 10
      (1000×¯8+⍳20)~1000×⍳5
¯7000 ¯6000 ¯5000 ¯4000 ¯3000 ¯2000 ¯1000 0 6000 7000 8000 9000 10000 11000
|      12000
      (¯10+⍳20)~300 ¯5 5 1000
¯9 ¯8 ¯7 ¯6 ¯4 ¯3 ¯2 ¯1 0 1 2 3 4 6 7 8 9 10
      'the quick brown fox jumps'~'aeiou '
thqckbrwnfxjmps
      'abc'∪'the quick brown fox jumps'
abcthe quik rown fox jumps
      (1000×¯8+⍳20)∩300 2000 ¯5000 7
¯5000 2000
      ⍝ unique of 1- and 2-byte items: a table of the values not yet met (2-byte vectors of 8 items or fewer item by item)
      ∪'αβγαβγδε'
αβγδε
      ∪'αβγαβγδεα'
αβγδε
      ∪1000×3 1 3 2 1 9 9 9 9 9
3000 1000 2000 9000
      X←¯30000+?1000⍴60000 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      X←¯128+?1000⍴255 ⋄ (∪X)≡X⌿⍨(⍳≢X)=X⍳X
1
      ⍝ decimals through the sorted search
      ⎕FR←1287
      T←0.5×⍳40
      T⍳T[3×⍳12]
3 6 9 12 15 18 21 24 27 30 33 36
      T[3×⍳12]∊T
1 1 1 1 1 1 1 1 1 1 1 1
      T∩T[3×⍳12]
1.5 3 4.5 6 7.5 9 10.5 12 13.5 15 16.5 18
      ⎕FR←645
