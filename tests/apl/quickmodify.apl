#! -q
      ⍝ A[i] f←y on a line of its own in a traditional function is done where the element lies when A
      ⍝ is a simple real vector that only its name holds and the result fits A's type; everything else,
      ⍝ a widening result, a shared A, an index out of range, an error, goes through the executor
      ⎕FX 'r←A modify y;i' ':For i :In ⍳≢A' 'A[i]+←y' ':EndFor' 'r←A'
modify
      ⎕FX 'r←A times y;i' ':For i :In ⍳≢A' 'A[i]×←y' ':EndFor' 'r←A'
times
      ⎕FX 'r←A less y;i' ':For i :In ⍳≢A' 'A[i]-←y' ':EndFor' 'r←A'
less
      ⎕FX 'r←A max y;i' ':For i :In ⍳≢A' 'A[i]⌈←y' ':EndFor' 'r←A'
max
      ⎕FX 'r←A min y;i' ':For i :In ⍳≢A' 'A[i]⌊←y' ':EndFor' 'r←A'
min
      ⎕FX 'r←A at iy;i;y' '(i y)←iy' 'A[i]+←y' 'r←A'
at
      (1 2 3 modify 4),⎕DR 1 2 3 modify 4
5 6 7 83
      (100 ¯100 5 modify 100),⎕DR 100 ¯100 5 modify 100
200 0 105 163
      (30000 1 modify 30000),⎕DR 30000 1 modify 30000
60000 30001 323
      (2147483647 1 modify 1),⎕DR 2147483647 1 modify 1
2147483648 2 645
      (1 2 3 modify 0.5),⎕DR 1 2 3 modify 0.5
1.5 2.5 3.5 645
      (1.5 2.5 modify 0.5),⎕DR 1.5 2.5 modify 0.5
2 3 83
      (1.5 2.5 modify 1),⎕DR 1.5 2.5 modify 1
2.5 3.5 645
      (¯0.5 1.5 times 0),⎕DR ¯0.5 1.5 times 0
0 0 11
      ⍝ the sign of a zero result written into float64 elements, as the scalar result makes it
      ⎕FX 'r←negzero;A;i;y' 'A←¯0.5 1.5 2.5' 'i←1 ⋄ y←0' 'A[i]×←y' 'r←(11 ⎕DR A)[57]'
negzero
      negzero
0
      1E308 1 times 10
DOMAIN ERROR
times[2] A[i]×←y
|             ∧
      (1 0 1 modify 1),⎕DR 1 0 1 modify 1
2 1 2 83
      (5 6 7 less 10),(5 6 7 max 6),(5 6 7 min 6),(100 200 times ¯2)
¯5 ¯4 ¯3 6 6 7 5 6 6 ¯200 ¯400
      (50 60 times 1000),⎕DR 50 60 times 1000
50000 60000 323
      (2.5 3 max 2.75),(2.5 3 min 2.75)
2.75 3 2.5 2.75
      (10 20 30 at 2 5),(10 20 30 at 3 ¯1.5)
10 25 30 10 20 28.5
      10 20 30 at 4 1
INDEX ERROR
at[2] A[i]+←y
|       ∧
      10 20 30 at 0 1
INDEX ERROR
at[2] A[i]+←y
|       ∧
      10 20 30 at 1.5 1
DOMAIN ERROR
at[2] A[i]+←y
|       ∧
      (2 2⍴1 2 3 4) at 1 1
RANK ERROR
at[2] A[i]+←y
|       ∧
      (1 (2 3)) at 1 1
2  2 3 
      'ab' at 1 1
DOMAIN ERROR
at[2] A[i]+←y
|          ∧
      10 20 30 at 1 'a'
DOMAIN ERROR
at[2] A[i]+←y
|          ∧
      ⎕IO←0 ⋄ (10 20 30 at 0 5),(10 20 30 at 2 5) ⋄ ⎕IO←1
15 20 30 10 20 35
      10 20 30 at 0 5
INDEX ERROR
at[2] A[i]+←y
|       ∧
      ⎕FX 'r←shared;A;B;i' 'A←1 2 3 ⋄ B←A' 'i←2' 'A[i]+←10' 'r←A B'
shared
      shared
 1 12 3  1 2 3 
      ⎕FX 'r←undefined;A;i' 'A←1 2 3' 'i←2' 'A[i]+←nosuch' 'r←A'
undefined
      undefined
VALUE ERROR: Undefined name: nosuch
undefined[3] A[i]+←nosuch
|                   ∧
      ⎕FX 'r←grows;A;i;y' 'A←3⍴100' 'i←1 ⋄ y←100' 'A[i]+←y' 'r←A,⎕DR A'
grows
      grows
200 100 100 163
      ⍝ a result at the edge of A's type is written; one past it widens A; a float y giving whole results
      (126 ¯127 modify 1),⎕DR 126 ¯127 modify 1
127 ¯126 83
      (127 1 modify 1),⎕DR 127 1 modify 1
128 2 163
      (¯128 1 less 1),⎕DR ¯128 1 less 1
¯129 0 163
      (32766 1000 modify 1),⎕DR 32766 1000 modify 1
32767 1001 163
      (32767 1000 modify 1),⎕DR 32767 1000 modify 1
32768 1001 323
      (¯32768 1000 less 1),⎕DR ¯32768 1000 less 1
¯32769 999 323
      (10 20 30 times 0.5),⎕DR 10 20 30 times 0.5
5 10 15 83
      (100 20 times 1.5),⎕DR 100 20 times 1.5
150 30 163
      (100 ¯20 times ¯1.5),⎕DR 100 ¯20 times ¯1.5
¯150 30 163
      (1000 20 times 2.5),⎕DR 1000 20 times 2.5
2500 50 163
      ⍝ under ⎕FR 1287 whole numbers stay whole; a float result is a decimal
      ⎕FR←1287
      (1 2 3 modify 4),⎕DR 1 2 3 modify 4
5 6 7 83
      (30000 1 modify 30000),⎕DR 30000 1 modify 30000
60000 30001 323
      (2147483647 1 modify 1),⎕DR 2147483647 1 modify 1
2147483648 2 1287
      (1 2 3 modify 0.5),⎕DR 1 2 3 modify 0.5
1.5 2.5 3.5 1287
      (10 20 30 times 0.5),⎕DR 10 20 30 times 0.5
5 10 15 83
      (1.5 2.5 modify 1),⎕DR 1.5 2.5 modify 1
2.5 3.5 1287
      ⎕FR←645
