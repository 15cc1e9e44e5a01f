#! -q
      ⍝ a keyword and a statement on one line, joined by a diamond, run as the same function written a statement to a line
      ⍝ each pair: the diamond form, then the same function on separate lines; arguments reach every clause
      ⎕FX 'r←ifd w' ':If w>5 ⋄ r←1' ':ElseIf w>2 ⋄ r←2' ':Else ⋄ r←3' ':EndIf'
ifd
      ⎕FX 'r←ifl w' ':If w>5' 'r←1' ':ElseIf w>2' 'r←2' ':Else' 'r←3' ':EndIf'
ifl
      ⎕FX 'r←one w' ':If w>5 ⋄ r←1 ⋄ :ElseIf w>2 ⋄ r←2 ⋄ :Else ⋄ r←3 ⋄ :EndIf'
one
      ⎕FX 'r←eid w' ':If w>5' 'r←1' ':ElseIf w>2 ⋄ r←2' ':ElseIf w>1 ⋄ r←20 ⋄ r←r+1' ':Else' 'r←3' ':EndIf'
eid
      ⎕FX 'r←eil w' ':If w>5' 'r←1' ':ElseIf w>2' 'r←2' ':ElseIf w>1' 'r←20' 'r←r+1' ':Else' 'r←3' ':EndIf'
eil
      ⎕FX 'r←and w' 'r←0' ':If w>1' 'r←1' ':ElseIf w>0 ⋄ :AndIf w<2 ⋄ r←2' ':ElseIf w=0 ⋄ :OrIf w<¯5 ⋄ r←3' ':EndIf'
and
      ⎕FX 'r←anl w' 'r←0' ':If w>1' 'r←1' ':ElseIf w>0' ':AndIf w<2' 'r←2' ':ElseIf w=0' ':OrIf w<¯5' 'r←3' ':EndIf'
anl
      ⎕FX 'r←whd w' 'r←0' ':While w>0 ⋄ r←r+w' 'w←w-1 ⋄ :EndWhile'
whd
      ⎕FX 'r←whl w' 'r←0' ':While w>0' 'r←r+w' 'w←w-1' ':EndWhile'
whl
      ⎕FX 'r←rpd w' 'r←0' ':Repeat ⋄ r←r+w ⋄ w←w-1' ':Until w≤0'
rpd
      ⎕FX 'r←rpl w' 'r←0' ':Repeat' 'r←r+w' 'w←w-1' ':Until w≤0'
rpl
      ⎕FX 'r←fod w;i' 'r←0' ':For i :In ⍳w ⋄ r←r+i' ':EndFor'
fod
      ⎕FX 'r←fol w;i' 'r←0' ':For i :In ⍳w' 'r←r+i' ':EndFor'
fol
      ⎕FX 'r←sed w' ':Select w' ':Case 1 ⋄ r←10' ':CaseList 2 3 ⋄ r←20' ':Case 4 ⋄ r←40 ⋄ r←r+1' ':Else ⋄ r←30' ':EndSelect'
sed
      ⎕FX 'r←sel w' ':Select w' ':Case 1' 'r←10' ':CaseList 2 3' 'r←20' ':Case 4' 'r←40' 'r←r+1' ':Else' 'r←30' ':EndSelect'
sel
      ⎕FX 'r←sld w' ':Select w ⋄ :Case 1 ⋄ r←10 ⋄ :Else ⋄ r←30 ⋄ :EndSelect'
sld
      ⎕FX 'r←sll w' ':Select w' ':Case 1' 'r←10' ':Else' 'r←30' ':EndSelect'
sll
      ⎕FX 'r←nsd w;i' 'r←⍬' ':For i :In ⍳w' ':If 2|i ⋄ r,←i' ':ElseIf 0=4|i ⋄ r,←-i' ':Else ⋄ r,←0' ':EndIf' ':EndFor'
nsd
      ⎕FX 'r←nsl w;i' 'r←⍬' ':For i :In ⍳w' ':If 2|i' 'r,←i' ':ElseIf 0=4|i' 'r,←-i' ':Else' 'r,←0' ':EndIf' ':EndFor'
nsl
      pairs←('ifd' 'ifl')('one' 'ifl')('eid' 'eil')('and' 'anl')('whd' 'whl')('rpd' 'rpl')('fod' 'fol')('sed' 'sel')('sld' 'sll')('nsd' 'nsl')
      args←(7 3 1)(7 3 1)(7 3 2 1)(2 1 1.5 0 ¯7 ¯1)(0 1 4)(1 4)(0 1 4)(1 2 3 4 5)(1 2)(,8)
      res←args{n←⍺ ⋄ {⍎⍵,'¨n'}¨⍵}¨pairs
      ⍪⊃¨res
 1 2 3               
 1 2 3               
 1 2 21 3            
 1 2 1 3 3 0         
 0 1 10              
 1 10                
 0 1 10              
 10 20 20 41 30      
 10 30               
  1 0 3 ¯4 5 0 7 ¯8  
      ≡/¨res
1 1 1 1 1 1 1 1 1 1
      ⍝ the same, compiled
      names←∪⊃,/pairs
      ∪⍴¨2(400⌶)¨names
 0 4 
      1(400⌶)↑names
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      res≡args{n←⍺ ⋄ {⍎⍵,'¨n'}¨⍵}¨pairs
1
      ⍝ uncompiled again
      3(400⌶)↑names
0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
      res≡args{n←⍺ ⋄ {⍎⍵,'¨n'}¨⍵}¨pairs
1
      ⍝ a run resumed at such a line evaluates the condition again
      ⎕FX 'r←fq w' ':If w>5 ⋄ r←1' ':ElseIf w>q ⋄ r←2' ':Else ⋄ r←3' ':EndIf'
fq
      fq 3
VALUE ERROR: Undefined name: q
fq[2] :ElseIf w>q ⋄ r←2
|                ∧
      q←2
      →⎕LC
2
      ⎕FX 'r←sq w' ':Select w' ':Case q ⋄ r←10' ':Else ⋄ r←30' ':EndSelect'
sq
      ⎕EX 'q'
      sq 1
VALUE ERROR: Undefined name: q
sq[2] :Case q ⋄ r←10
|            ∧
      q←1
      →⎕LC
10
      (fq 3)(sq 1)(sq 2)
2 10 30
