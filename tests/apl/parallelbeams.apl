#! -q APL_MAX_THREADS=1 APL_MIN_PARALLEL=32768
      ⍝ I-beam 1111: the thread count of element loops; the result is the count before
      1111⌶4
1
      1111⌶1
4
      0<1111⌶⍬
1
      1111⌶2
1
      1111⌶,3
2
      1111⌶0
DOMAIN ERROR
|      1111⌶0
|          ∧
      1111⌶¯3
DOMAIN ERROR
|      1111⌶¯3
|          ∧
      1111⌶2.5
DOMAIN ERROR
|      1111⌶2.5
|          ∧
      1 (1111⌶) 2
SYNTAX ERROR: The function does not take a left argument
|      1(1111⌶)2
|       ∧
      ⍝ I-beam 1112: the least length that runs in parallel; the result is the length before
      1112⌶1000
32768
      1112⌶1
1000
      1112⌶2.5
DOMAIN ERROR
|      1112⌶2.5
|          ∧
      1112⌶0
DOMAIN ERROR
|      1112⌶0
|          ∧
      1112⌶¯1
DOMAIN ERROR
|      1112⌶¯1
|          ∧
      ⍝ Loops split over several threads give what one thread gives
      X←?100000⍴1000000 ⋄ Y←?100000⍴1000000
      1111⌶1
3
      A←X+Y ⋄ B←X×Y ⋄ C←X⌈Y ⋄ D←X=Y
      1111⌶4
1
      (A≡X+Y),(B≡X×Y),(C≡X⌈Y),D≡X=Y
1 1 1 1
      ⍝ An overflow in any chunk widens the whole result
      Z←100000⍴2147483647
      (Z+Z)≡100000⍴4294967294
1
      (Z×Z)≡100000⍴4611686014132420609
1
      1111⌶1
4
      1112⌶32768
1
