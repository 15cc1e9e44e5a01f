#! -q
      ⍝ Kernel test hooks: each gives what its primitive gives, in the element type it names.
      ⍝ Byte reversal by words: ⌽ of 1-byte elements whose count is a multiple of 4.
      9016⌶'abcdefgh'
hgfedcba
      (9016⌶'abcdefgh')≡⌽'abcdefgh'
1
      ⎕DR 9016⌶8⍴1 2 3 ¯4
83
      9016⌶'abcdef'
DOMAIN ERROR
|      9016⌶'abcdef'
|          ∧
      9016⌶8⍴1 0
DOMAIN ERROR
|      9016⌶8⍴1 0
|          ∧
      9016⌶8⍴300
DOMAIN ERROR
|      9016⌶8⍴300
|          ∧
      9016⌶2 4⍴'abcdefgh'
DOMAIN ERROR
|      9016⌶2 4⍴'abcdefgh'
|          ∧
      1(9016⌶)'abcd'
SYNTAX ERROR
|      1(9016⌶)'abcd'
|       ∧
      9016⌶''

      ⍝ The float sum and scan in a fixed order: forward (⍺ 0 or absent) or from the last element.
      9024⌶1 1E16 ¯1E16
0
      0(9024⌶)1 1E16 ¯1E16
0
      1(9024⌶)1 1E16 ¯1E16
1
      9025⌶0.5 1 2 3.5
0.5 1.5 3.5 7
      1(9025⌶)0.5 1 2 3.5
7 6.5 5.5 3.5
      1(9025⌶)1 2 3.5
6.5 5.5 3.5
      (9025⌶x)≡+\x←÷⍳10
1
      9024⌶1E308 1E308
DOMAIN ERROR
|      9024⌶1E308 1E308
|          ∧
      9024⌶1 2 3
DOMAIN ERROR
|      9024⌶1 2 3
|          ∧
      9024⌶2 2⍴0.5
RANK ERROR
|      9024⌶2 2⍴0.5
|          ∧
      2(9024⌶)0.5 1.5
DOMAIN ERROR
|      2(9024⌶)0.5 1.5
|       ∧
      ⍝ The nub sieve of int8 and int16 vectors: 1 at the first of each value.
      9116⌶3 1 3 2 1
1 1 0 1 0
      x←1000⍴¯300 17 299 17 ¯5 ¯300 0 299 1 ⋄ (9116⌶x)≡(x⍳x)=⍳≢x
1
      ⎕DR 9116⌶¯128 127 0
11
      9116⌶⍬

      9116⌶70000 1
NONCE ERROR
|      9116⌶70000 1
|          ∧
      9116⌶2 2⍴1
RANK ERROR
|      9116⌶2 2⍴1
|          ∧
      1(9116⌶)3 1
SYNTAX ERROR
|      1(9116⌶)3 1
|       ∧
      ⍝ The plus scan of booleans, in the narrowest type for the length.
      9014⌶10⍴1
1 2 3 4 5 6 7 8 9 10
      ⎕DR 9014⌶127⍴1
83
      ⎕DR 9014⌶128⍴1
163
      ⎕DR 9014⌶32768⍴1
323
      (9014⌶x)≡+\x←1000⍴1 0 0 1 1
1
      9014⌶1 2 3
DOMAIN ERROR
|      9014⌶1 2 3
|          ∧
      9014⌶2 2⍴1
RANK ERROR
|      9014⌶2 2⍴1
|          ∧
      1(9014⌶)1 0
SYNTAX ERROR
|      1(9014⌶)1 0
|       ∧
      ⍝ Counts of elements not below the first: one counter (⍺ 0) or two.
      0(9017⌶)5 3 7 5
3
      1(9017⌶)5 3 7 5
3
      1(9017⌶)5 3 7 5 9
4
      ⎕DR 0(9017⌶)5 3 7 5
83
      1(9017⌶)⍬
LENGTH ERROR
|      1(9017⌶)⍬
|       ∧
      9017⌶5 3 7 5
SYNTAX ERROR
|      9017⌶5 3 7 5
|          ∧
      2(9017⌶)5 3 7 5
DOMAIN ERROR
|      2(9017⌶)5 3 7 5
|       ∧
      1(9017⌶)5.5 3
DOMAIN ERROR
|      1(9017⌶)5.5 3
|       ∧
      1(9017⌶)2 2⍴1
RANK ERROR
|      1(9017⌶)2 2⍴1
|       ∧
      ⍝ Counts of ⍵<⍺ on int32 vectors: eight lanes a step, or two counters.
      a←13⍴5 1 ¯3 70000 ⋄ b←13⍴2 0 70001
      (a(9020⌶)b),(a(9021⌶)b),+/a>b
6 6 6
      ⎕DR a(9020⌶)b
83
      a(9020⌶)12↑b
LENGTH ERROR
|      a(9020⌶)12↑b
|       ∧
      9020⌶b
SYNTAX ERROR
|      9020⌶b
|          ∧
      a(9021⌶)13⍴2 0
DOMAIN ERROR
|      a(9021⌶)13⍴2 0
|       ∧
      ⍝ ~ of booleans: into a new array, or in place on a private copy.
      9013⌶70⍴1 0 0
0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1
|      1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0
      v←70⍴1 0
      w←1(9013⌶)v
      v≡70⍴1 0
1
      w≡~v
1
      (0(9013⌶)v)≡~v
1
      9013⌶1 2
DOMAIN ERROR
|      9013⌶1 2
|          ∧
      ⍝ Transpose, scattered (⍺ 0) or gathered (⍺ 1).
      9023⌶2 3⍴⍳6
1 4
2 5
3 6
      1(9023⌶)2 3⍴⍳6
1 4
2 5
3 6
      m←5 7⍴?35⍴1E9 ⋄ ((0(9023⌶)m)≡⍉m),(1(9023⌶)m)≡⍉m
1 1
      c←3 4⍴'abcdefghijkl' ⋄ (9023⌶c)≡⍉c
1
      9023⌶⍳3
RANK ERROR
|      9023⌶⍳3
|          ∧
      9023⌶2 2⍴1 0
DOMAIN ERROR
|      9023⌶2 2⍴1 0
|          ∧
      9023⌶2 2⍴⊂1 2
DOMAIN ERROR
|      9023⌶2 2⍴⊂1 2
|          ∧
      2(9023⌶)2 2⍴1
DOMAIN ERROR
|      2(9023⌶)2 2⍴1
|       ∧
      ⍝ The first bit equal to the shared 0 or 1: by words, or by bytes; in the index origin.
      ⎕IO←0
      (0 0 1 0(9006⌶)1),0 0 1 0(9007⌶)1
2 2
      ⎕IO←1
      (0 0 1 0(9006⌶)1),0 0 1 0(9007⌶)1
3 3
      ((70⍴1)(9006⌶)0),(70⍴1)(9007⌶)0
71 71
      ((69↑70⍴1)(9006⌶)0),(69↑70⍴1)(9007⌶)0
70 70
      (70⍴1)(9006⌶)2
DOMAIN ERROR
|      (70⍴1)(9006⌶)2
|            ∧
      (⍳10)(9006⌶)1
DOMAIN ERROR
|      (⍳10)(9006⌶)1
|           ∧
      9007⌶1
SYNTAX ERROR
|      9007⌶1
|          ∧
      (2 2⍴1)(9007⌶)1
RANK ERROR
|      (2 2⍴1)(9007⌶)1
|             ∧
      ⍝ Whether a bit value occurs: an int8 0 or 1 on the left.
      (0(9027⌶)64⍴1),(0(9027⌶)65↑64⍴1),(1(9027⌶)200⍴0),1(9027⌶)(200⍴0),1
0 1 0 1
      2(9027⌶)1 0
DOMAIN ERROR
|      2(9027⌶)1 0
|       ∧
      0(9027⌶)1 2
DOMAIN ERROR
|      0(9027⌶)1 2
|       ∧
      9027⌶1 0
SYNTAX ERROR
|      9027⌶1 0
|          ∧
      ⍝ Membership of int16 values through a table of every value.
      (2 3⍴300 ¯1 5 7 8 9)(9015⌶)300 ¯1 2
1 1 0
0 0 0
      9015⌶300 ¯1
DOMAIN ERROR
|      9015⌶300 ¯1
|          ∧
      (300 1)(9015⌶)1 2
DOMAIN ERROR
|      (300 1)(9015⌶)1 2
|             ∧
      ⍝ Membership of int32 values through a table over their range: bytes with negative values, bits without.
      (¯5 3 70000 4)(9104⌶)70000 ¯5 9
1 0 1 0
      (5 3 70000 4)(9104⌶)70000 5 9
1 0 1 0
      (5 3 70000 4)(9104⌶)1 2
DOMAIN ERROR
|      (5 3 70000 4)(9104⌶)1 2
|                   ∧
      ⍝ A byte table over the whole int32 range would need more than 32 bits to count, wherever the extremes lie.
      (¯2147483648 2147483647)(9104⌶)¯2147483648 2147483647
LIMIT ERROR
|      (¯2147483648 2147483647)(9104⌶)¯2147483648 2147483647
|                              ∧
      (¯2147483648 0)(9104⌶)0 2147483647
LIMIT ERROR
|      (¯2147483648 0)(9104⌶)0 2147483647
|                     ∧
      (¯1 2147483647)(9104⌶)¯2147483648 5
LIMIT ERROR
|      (¯1 2147483647)(9104⌶)¯2147483648 5
|                     ∧
      ⍝ Index-of by a cleared table, a linear search and an uncleared table.
      x←3 1 4 1 5 9 2 6 5 3 5 ⋄ y←1 5 9 7 0 ¯3 3
      (x(9029⌶)y)≡x⍳y
1
      (x(9030⌶)y)≡x⍳y
1
      (x(9031⌶)y)≡x⍳y
1
      x(9029⌶)y
2 5 6 12 12 12 1
      ⎕IO←0 ⋄ x(9031⌶)y ⋄ ⎕IO←1
1 4 5 11 11 11 0
      'abcab'(9029⌶)2 2⍴'bcza'
2 3
6 1
      x←200⍴¯300 17 299 ¯5 ⋄ y←¯5 299 0 ¯300
      (x(9029⌶)y),(x(9030⌶)y),x(9031⌶)y
4 3 201 1 4 3 201 1 4 3 201 1
      ⎕DR x(9029⌶)y
163
      'abc'(9029⌶)1 2
DOMAIN ERROR
|      'abc'(9029⌶)1 2
|           ∧
      (1 2 3.5)(9029⌶)1
DOMAIN ERROR
|      (1 2 3.5)(9029⌶)1
|               ∧
      (2 2⍴1 2)(9029⌶)1
RANK ERROR
|      (2 2⍴1 2)(9029⌶)1
|               ∧
      1 2(9030⌶)1.5
NONCE ERROR
|      1 2(9030⌶)1.5
|         ∧
      ⍝ The equality table ⍺∧.=⍵ row against column; no value for types without a kernel.
      a←3 4⍴1 2 3 4 5 6 7 8 1 2 3 4 ⋄ b←4 5⍴1 5 1 0 2 2 6 2 0 3 3 7 3 0 4 4 8 4 0 5
      a(9001⌶)b
1 0 1 0 0
0 1 0 0 0
1 0 1 0 0
      (a(9001⌶)b)≡a∧.=b
1
      x←4 2 2⍴⍳16 ⋄ ((2 3 4⍴⍳24)(9001⌶)x)≡(2 3 4⍴⍳24)∧.=x
1
      r←(2 2⍴0.5 1.5)(9001⌶)2 2⍴0.5
VALUE ERROR: No result was provided when the context expected one
|      r←(2 2⍴0.5 1.5)(9001⌶)2 2⍴0.5
|                     ∧
      r←'ab'(9001⌶)1 2
VALUE ERROR: No result was provided when the context expected one
|      r←'ab'(9001⌶)1 2
|            ∧
      (2 2⍴'aéb⍴')(9001⌶)2 2⍴'a⍴éb'
1 0
0 0
      (2 2⍴'aé')(9001⌶)(2 2⍴'a⍴éb')
1 0
1 0
      a(9001⌶)3 5⍴1
LENGTH ERROR
|      a(9001⌶)3 5⍴1
|       ∧
      9001⌶b
SYNTAX ERROR
|      9001⌶b
|          ∧
      ⍝ Inner products of int32 matrices whose right one has a multiple of 8 columns.
      m←3 2⍴10 ¯5 7 70000 0 1 ⋄ n←2 16⍴(⍳16),70000+⍳16
      m(9065⌶)n
1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2
1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2
2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2
      ((m(9065⌶)n)≡m+.≤n),((m(9066⌶)n)≡m+.=n),((m(9067⌶)n)≡m∨.≤n),(m(9068⌶)n)≡m∨.=n
1 1 1 1
      ⎕DR m(9067⌶)n
11
      m(9065⌶)2 12⍴70000
NONCE ERROR
|      m(9065⌶)2 12⍴70000
|       ∧
      m(9066⌶)3 16⍴70000
LENGTH ERROR
|      m(9066⌶)3 16⍴70000
|       ∧
      (2 2⍴1 2)(9067⌶)2 8⍴1
NONCE ERROR
|      (2 2⍴1 2)(9067⌶)2 8⍴1
|               ∧
      ⍝ The float64 product in increasing k.
      (2 2⍴0.5 1.5 2.5 3.5)(9026⌶)2 2⍴0.25 1 2 4.5
3.125  7.25
7.625 18.25
      (1 1⍴1E200)(9026⌶)1 1⍴1E200
DOMAIN ERROR
|      (1 1⍴1E200)(9026⌶)1 1⍴1E200
|                 ∧
      (2 3⍴0.5)(9026⌶)2 2⍴0.5
LENGTH ERROR
|      (2 3⍴0.5)(9026⌶)2 2⍴0.5
|               ∧
      (2 2⍴0.5)(9026⌶)2 2⍴1 2
DOMAIN ERROR
|      (2 2⍴0.5)(9026⌶)2 2⍴1 2
|               ∧
