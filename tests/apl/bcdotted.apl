#! -q
      ⍝ stores through a dotted name stop the compile by rule: indexed and modified ones, into a nested namespace, in a loop; each function runs from its tokens and stores what the session line stores
      mk←{n←⎕NS'' ⋄ n.v←⍳5 ⋄ n.m←2 3⍴⍳6 ⋄ n.s←⎕NS'' ⋄ n.s.v←'abc' ⋄ n} ⋄ state←{(⍵.v)(⍵.m)(⍵.s.v)}
      ⎕FX 'r←f run x;z' 'ns←mk 0' 'z←(⍎f)x' 'r←state ns'
run
      d1←{ns.v[2]←⍵ ⋄ 0} ⋄ d2←{ns.v[2 4]+←⍵ ⋄ 0} ⋄ d3←{ns.m[2;1]←⍵ ⋄ 0} ⋄ d5←{ns.s.v[3]←⍵ ⋄ 0}
      d6←{ns.v[⍵]←0 ⋄ 0} ⋄ d7←{ns.m[;2]×←⍵ ⋄ 0} ⋄ d9←{a←⍵ ⋄ ns.v[a]←a×10 ⋄ ns.v}
      ⎕FX 'r←t1 x' 'ns.v[x]←x×10' 'r←0' ⋄ ⎕FX 'r←t2 x;i' ':For i :In ⍳x' 'ns.v[i]+←i' ':EndFor' 'r←ns.v'
t1
t2
      names←'d1' 'd2' 'd3' 'd5' 'd6' 'd7' 'd9' 't1' 't2'
      ⊃⍪/2(400⌶)¨names
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 0 0  Dotted namespace reference 
16 1 0  Dotted namespace reference 
16 2 0  Dotted namespace reference 
      1(400⌶)names
0 0 0 0 0 0 0 0 0
      'd1' run 9
 1 9 3 4 5  1 2 3  abc 
|            4 5 6      
      'd2' run 9
 1 11 3 13 5  1 2 3  abc 
|              4 5 6      
      'd3' run 9
 1 2 3 4 5  1 2 3  abc 
|            9 5 6      
      'd5' run 'z'
 1 2 3 4 5  1 2 3  abz 
|            4 5 6      
      'd6' run 3
 1 2 0 4 5  1 2 3  abc 
|            4 5 6      
      'd7' run 9
 1 2 3 4 5  1 18 3  abc 
|            4 45 6      
      'd9' run 2 3
 1 20 30 4 5  1 2 3  abc 
|              4 5 6      
      't1' run 2
 1 20 3 4 5  1 2 3  abc 
|             4 5 6      
      't2' run 3
 2 4 6 4 5  1 2 3  abc 
|            4 5 6      
      ns←mk 0
      ns.v[2]←9 ⋄ ns.v[2 4]+←9 ⋄ ns.m[2;1]←9 ⋄ ns.s.v[3]←'z' ⋄ ns.m[;2]×←9 ⋄ state ns
 1 18 3 13 5  1 18 3  abz 
|              9 45 6      
      ⍝ their errors are placed as the session places them
      ns←mk 0
      d1 ⍳2
LENGTH ERROR
|      d1←{ns.v[2]←⍵ ⋄ 0} ⋄ d2←{ns.v[2 4]+←⍵ ⋄ 0} ⋄ d3←{ns.m[2;1]←⍵ ⋄ 0} ⋄ d5←{ns.s.v[3]←⍵ ⋄ 0}
|                 ∧
      d6 7
INDEX ERROR
|      d6←{ns.v[⍵]←0 ⋄ 0} ⋄ d7←{ns.m[;2]×←⍵ ⋄ 0} ⋄ d9←{a←⍵ ⋄ ns.v[a]←a×10 ⋄ ns.v}
|              ∧
      ns.v[7]←0
INDEX ERROR
|      ns.v[7]←0
|          ∧
      (ns.w[1])←0
VALUE ERROR: Undefined name: w
|      (ns.w[1])←0
|           ∧
      {ns.w[1]←⍵ ⋄ 0}1
VALUE ERROR: Undefined name: w
|      {ns.w[1]←⍵ ⋄ 0}1
|           ∧
      ⍝ compiled on fixing they stay uncompiled too
      old←400⌶1 ⋄ ⎕FX 'r←t3 x' 'ns.v[x]←-x' 'r←ns.v' ⋄ z←400⌶old
t3
      1(400⌶)'t3'
0
      t3 4
1 2 3 ¯4 5
