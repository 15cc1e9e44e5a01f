#! -q
      ⎕EN
0
      ⎕DM

      ⎕A
ABCDEFGHIJKLMNOPQRSTUVWXYZ
      ⎕D
0123456789
      ⎕A ⎕D
 ABCDEFGHIJKLMNOPQRSTUVWXYZ  0123456789 
      1+⎕A
DOMAIN ERROR
|      1+⎕A
|       ∧
      ⎕Á
ÁÂÃÇÈÊËÌÍÎÏÐÒÓÔÕÙÚÛÝþãìðòõ
      ⎕FAVAIL
1
      ⎕FAVAIL+1
2
      ⎕EN
11
      1 2+3 4 5
LENGTH ERROR: Mismatched left and right argument shapes
|      1 2+3 4 5
|         ∧
      ⎕EN
5
      ⎕OLDDMX
SYNTAX ERROR
|      ⎕OLDDMX
|      ∧
      ⎕EN
2
      ⎕TID
0
      ⎕TNUMS
0
      ⎕TPOOL

      ⎕WA-⎕WA
¯32
      n←⎕NULL
      t←⎕THIS
      ⎕tid ⎕d
0  0123456789 
