#! -q
      ⍝ compiled + - × ⌈ ⌊ on two simple real scalars skip the handlers; the result goes into the scalar of the slot it replaces when nothing else holds it
      ⍝ each function fixed twice: from the tokens (parenthesised, the general path) and compiled
      400⌶0
0
      ⎕FX 'r←a tq b;s;t' 's←a' 's←(s+b)' 'r←s (⎕DR s)' 's←b' 's←(a-s)' 'r←r,s (⎕DR s)' 's←a' 't←s' 's←(s×b)' 'r←r,s t (⎕DR s)' 's←b' 's←(s⌈s)' 'r←r,s (⎕DR s)' 's←(a⌊b)' 'r←r,s (⎕DR s)'
tq
      ⎕FX 'r←tfor v;i;s' 's←0' ':For i :In v' 's←s+i' ':EndFor' 'r←s (⎕DR s)'
tfor
      ⎕FX 'r←tkeep v;i;t' 'r←⍬' ':For i :In v' 't←i' 'r←r,⊂t' ':EndFor'
tkeep
      ⎕FX 'r←tnest n;i;j' 'r←0' ':For i :In ⍳n' ':For j :In ⍳i' 'r←r+i×j' ':EndFor' ':EndFor'
tnest
      400⌶5
0
      ⎕FX 'r←a cq b;s;t' 's←a' 's←s+b' 'r←s (⎕DR s)' 's←b' 's←a-s' 'r←r,s (⎕DR s)' 's←a' 't←s' 's←s×b' 'r←r,s t (⎕DR s)' 's←b' 's←s⌈s' 'r←r,s (⎕DR s)' 's←a⌊b' 'r←r,s (⎕DR s)'
cq
      ⎕FX 'r←cfor v;i;s' 's←0' ':For i :In v' 's←s+i' ':EndFor' 'r←s (⎕DR s)'
cfor
      ⎕FX 'r←ckeep v;i;t' 'r←⍬' ':For i :In v' 't←i' 'r←r,⊂t' ':EndFor'
ckeep
      ⎕FX 'r←cnest n;i;j' 'r←0' ':For i :In ⍳n' ':For j :In ⍳i' 'r←r+i×j' ':EndFor' ':EndFor'
cnest
      1(400⌶)¨'cq' 'cfor' 'ckeep' 'cnest'
1 1 1 1
      ⍝ the left, the right or both arguments the slot's own; a value another name holds (t) stays as it was; narrowing, widening past 32 bits, floats, a vector
      L←(1 1)(0 1)(100 100)(1.5 1.5)(0.5 1)(2147483647 1)(¯2147483648 1)(3000000000 3000000000)(2.5 ¯4)(¯1 0.5)(127 1)(¯32768 1)(1E300 ¯1E5)(1 (2 3))
      (cq/¨L)≡tq/¨L
1
      cq/3 4
 7 83 ¯1 83 12 3 83 4 83 3 83 
      ⍝ :For loops: the item written into the loop variable's scalar, or made afresh when the variable's scalar is held elsewhere, or the items are not simple integers
      V←(⍳1000)(⍬)(5)(1.5 2.5)(2147483647 1)((1 2)(3 4))(¯5+⍳10)(2 2⍴⍳4)(1E300 ¯1E300)
      (cfor¨V)≡tfor¨V
1
      cfor¨2↑V
 500500 323  0 83 
      (ckeep¨V)≡tkeep¨V
1
      ckeep 3 4 5
3 4 5
      (cnest 30)≡tnest 30
1
      ⍝ an infinite result is DOMAIN ERROR at the function, and the local keeps its value
      ⎕FX 'r←cbig x;s' 's←1E300' 's←s×x' 'r←s'
cbig
      cbig 1E10
DOMAIN ERROR
cbig[2] s←s×x
|           ∧
      s
1E300
      →
      ⍝ values that are not real scalars, and ⎕FR 1287, take the general path
      ⎕FX 'r←cstr x;s' 's←''a''' 's←s+x' 'r←s'
cstr
      cstr 1
DOMAIN ERROR
cstr[2] s←s+x
|           ∧
      →
      ⎕FX 'r←cdec x;s;⎕FR' '⎕FR←1287' 's←0.1' 's←s+x' 'r←⎕DR s'
cdec
      1(400⌶)'cdec'
1
      cdec 0.2
1287
      ⍝ dfns alike
      add←{s←⍵ ⋄ s←s+⍺ ⋄ s}
      1(400⌶)'add'
1
      (add/¨L)≡{(⍺+⍵)}/¨L
1
      fib←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}
      fib 20
6765
      ⍝ both arguments from one slot, from constants, from a slot another local holds too; errors and values as uncompiled
      400⌶0
5
      ud←{a←⍵ ⋄ b←⍺ ⋄ r←a+a ⋄ r←r,a×b ⋄ c←a ⋄ r←r,b-c ⋄ r←r,⍵-1 ⋄ r←r,1-⍵ ⋄ r←r,a⌈b ⋄ r,b⌊a}
      400⌶5
0
      cd←{a←⍵ ⋄ b←⍺ ⋄ r←a+a ⋄ r←r,a×b ⋄ c←a ⋄ r←r,b-c ⋄ r←r,⍵-1 ⋄ r←r,1-⍵ ⋄ r←r,a⌈b ⋄ r,b⌊a}
      1(400⌶)'cd' 'ud'
1 0
      P←(1 1)(0 1)(2147483647 ¯1)(1.5 1E300)(¯2147483648 2)(127 128)(2.5 'a')
      run←{0::⎕EN ⋄ r←⍺ ⍺⍺ ⍵ ⋄ r(⎕DR r)}
      ((⊃¨P)cd run¨(2⊃¨P))≡(⊃¨P)ud run¨(2⊃¨P)
1
      2 cd 3
6 6 ¯1 2 ¯2 3 2
      ⍝ compiled < ≤ = ≥ > ≠ on two simple real scalars skip the handlers: the shared 0 or 1, under ⎕CT as the general path; chars, int64, complex, decimals and arrays take the general path
      z←400⌶0
      tc←{(⍺<⍵)(⍺≤⍵)(⍺=⍵)(⍺≥⍵)(⍺>⍵)(⍺≠⍵)} ⋄ cc←{(⍺<⍵)(⍺≤⍵)(⍺=⍵)(⍺≥⍵)(⍺>⍵)(⍺≠⍵)} ⋄ te←{(⍺=⍵)(⍺≠⍵)} ⋄ ce←{(⍺=⍵)(⍺≠⍵)} ⋄ z←2(400⌶)¨'cc' 'ce'
      1(400⌶)'cc' 'ce' 'tc' 'te'
1 1 0 0
      P←(1 2)(2 1)(3 3)(0 1)(1 1)(¯5 200)(2147483647 ¯2147483648)(1.5 1.5)(1 1.5)(1 (1+1E¯15))((1+1E¯15) 1)(1 (1+1E¯10))(0 1E¯300)(1E300 ¯1E300)(¯0.5 ¯0.25)(3000000000 3000000000)(3000000000 2999999999)
      (cc/¨P)≡tc/¨P
1
      (⊃cc/⊃P)(⊃cc/3⊃P)
 1 1 0 0 0 1  0 1 1 1 0 0 
      {⍺←⎕CT ⋄ ⎕CT←0 ⋄ (cc/¨P)≡tc/¨P}0
1
      {⎕FR←1287 ⋄ (cc/¨P)≡tc/¨P}0
1
      Q←('a' 'a')('a' 'b')('a' 1)(1J1 1)(1J0 1)(1 (⊂1))((2 3)1)
      (ce/¨Q)≡te/¨Q
1
      ce/¨Q
  1 0    0 1    0 1    0 1    1 0    1 0     0 0  1 1   
      1 cc 2 3
 1 1  1 1  0 0  0 0  0 0  1 1 
      'a' cc 1
DOMAIN ERROR
|      tc←{(⍺<⍵)(⍺≤⍵)(⍺=⍵)(⍺≥⍵)(⍺>⍵)(⍺≠⍵)} ⋄ cc←{(⍺<⍵)(⍺≤⍵)(⍺=⍵)(⍺≥⍵)(⍺>⍵)(⍺≠⍵)} ⋄ te←{(⍺=⍵)(⍺≠⍵)} ⋄ ce←{(⍺=⍵)(⍺≠⍵)} ⋄ z←2(400⌶)¨'cc' 'ce'
|                                                                      ∧
      'a' tc 1
DOMAIN ERROR
|      tc←{(⍺<⍵)(⍺≤⍵)(⍺=⍵)(⍺≥⍵)(⍺>⍵)(⍺≠⍵)} ⋄ cc←{(⍺<⍵)(⍺≤⍵)(⍺=⍵)(⍺≥⍵)(⍺>⍵)(⍺≠⍵)} ⋄ te←{(⍺=⍵)(⍺≠⍵)} ⋄ ce←{(⍺=⍵)(⍺≠⍵)} ⋄ z←2(400⌶)¨'cc' 'ce'
|                                ∧
