#! -q
      ⍝ I-beam 2002 collects, keeping the headroom asked for, and gives the heap's size.
      2002⌶¯1
DOMAIN ERROR: Invalid option value
|      2002⌶¯1
|          ∧
      2002⌶1 2
LENGTH ERROR: Invalid option value
|      2002⌶1 2
|          ∧
      2002⌶'a'
LENGTH ERROR: Invalid option value
|      2002⌶'a'
|          ∧
      (2002⌶1E6)≥1E6
1
      ⍝ I-beam 2000 reports the allocator's figures; an unknown code gives ¯1.
      2000⌶7 8
¯1 ¯1
      (2000⌶19)≥1
1
      ⍝ Counters are reset by 0; a limit must lie between the heap's size and MAXWS.
      0(2000⌶)19

      2000⌶19
0
      5(2000⌶)16
DOMAIN ERROR
|      5(2000⌶)16
|       ∧
      1(2000⌶)2
DOMAIN ERROR
|      1(2000⌶)2
|       ∧
      0 0(2000⌶)2 3 19
LENGTH ERROR
|      0 0(2000⌶)2 3 19
|         ∧
      2000⌶2 2⍴2
RANK ERROR
|      2000⌶2 2⍴2
|          ∧
