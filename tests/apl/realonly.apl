#! -q
      ⍝ power and logarithm at their edges
      0*¯1
DOMAIN ERROR
|      0*¯1
|       ∧
      0⍟0
1
      5⍟5
1
      0⍟1
0
      1⍟5
DOMAIN ERROR
|      1⍟5
|       ∧
      2⍟¯8
3J4.532360142
      ¯8*÷3
1J1.732050808
      ¯4○¯2
¯1.732050808
      ⍝ integer exponents: fixed products, then one step from the last power
      2*⍳17
2 4 8 16 32 64 128 256 512 1024 2048 4096 8192 16384 32768 65536 131072
      ¯2*3 17 ¯3 ¯17
¯8 ¯131072 ¯0.125 ¯0.000007629394531
      (1.5*20 21 22)≡(1.5*20),(1.5×1.5*20),1.5×1.5×1.5*20
1
      2*¯1074
5E¯324
      10*400
DOMAIN ERROR
|      10*400
|        ∧
      ⍝ an overflow one step from the last power, and no fault left behind
      10*300+⍳10
DOMAIN ERROR
|      10*300+⍳10
|        ∧
      (10*300+⍳8)≡10*300+⍳8
1
      1E300×1E8
1E308
      0.5*¯1020 ¯1021 ¯1022 ¯1023 ¯1024
DOMAIN ERROR
|      0.5*¯1020 ¯1021 ¯1022 ¯1023 ¯1024
|         ∧
      ⍝ real-only mode: 2050⌶ gives the flag it had
      2050⌶1
0
      ¯8*÷3
¯2
      ¯8*2÷3
4
      ¯8*-÷3
¯0.5
      ¯27*÷3
¯3
      ¯8*0.5
DOMAIN ERROR
|      ¯8*0.5
|        ∧
      ¯8*1E¯12
DOMAIN ERROR
|      ¯8*1E¯12
|        ∧
      ¯8*0
1
      2⍟¯8
DOMAIN ERROR
|      2⍟¯8
|       ∧
      ¯4○¯2
1.732050808
      ¯1○2 0.5
DOMAIN ERROR
|      ¯1○2 0.5
|        ∧
      ¯12○1
DOMAIN ERROR
|      ¯12○1
|         ∧
      8○1
DOMAIN ERROR
|      8○1
|       ∧
      ¯4○0.5 2
DOMAIN ERROR
|      ¯4○0.5 2
|        ∧
      1 2 3○¯2
¯0.9092974268 ¯0.4161468365 2.185039863
      2050⌶1 1⍴1
1
      2050⌶0
1
      2050⌶0
0
      ¯8*÷3
1J1.732050808
      ¯1○2
1.570796327J¯1.316957897
      2050⌶1 2
LENGTH ERROR
|      2050⌶1 2
|          ∧
      2050⌶⍬
LENGTH ERROR
|      2050⌶⍬
|          ∧
      2050⌶2
DOMAIN ERROR
|      2050⌶2
|          ∧
      2050⌶'a'
DOMAIN ERROR
|      2050⌶'a'
|          ∧
      2050⌶0
0
