#! -q
      ⍝ labels read as their line numbers; → to a known line is a jump, any other value goes through the table of lines
      ⎕FX 'r←skip x' 'r←1' '→L' 'r←2' 'L:r←r,x'
skip
      ⎕FX 'r←lp x' 'r←0' 'L:r←r+1' '→(r<x)/L'
lp
      ⎕FX 'r←lines x' 'r←⍬' '→x' 'r←r,2' 'r←r,3' 'r←r,4'
lines
      ⎕FX 'r←ret x' 'r←1' '→0' 'r←2'
ret
      ⎕FX 'r←lab' 'r←A,B' 'A:' 'B:'
lab
      ⎕FX 'r←gt x' 'r←0' ':GoTo x' 'r←r+1' 'r←r+10'
gt
      u←(skip 5)(lp 10)(lines¨3 4 5 0 99 ¯1 ⍬)(ret 1)lab(gt¨3 4 5)
      u
 1 5  10   2 3 4  3 4  4        2 3 4   1  2 3  11 10 0 
      ⍴¨2(400⌶)¨'skip' 'lp' 'lines' 'ret' 'lab' 'gt'
 0 4  0 4  0 4  0 4  0 4  0 4 
      1(400⌶)6 5⍴'skip lp   linesret  lab  gt   '
1 1 1 1 1 1
      u≡(skip 5)(lp 10)(lines¨3 4 5 0 99 ¯1 ⍬)(ret 1)lab(gt¨3 4 5)
1
      ⍝ the labels' numbers are constants that the code adds to the function's names; uncompiling takes them away
      ∨/'rawlst['⍷4(400⌶)'lp'
1
      ⎕CR 'lp'
r←lp x  
r←0     
L:r←r+1 
→(r<x)/L
      3(400⌶)'skip' 'lp'
0 0
      1(400⌶)2 4⍴'skiplp  '
0 0
      (skip 5),lp 10
1 5 10
      ⍴2(400⌶)'lp'
0 4
      lp 10
10
      ⍝ a label cannot be assigned, a branch needs its argument
      ⎕FX 'r←setl x' 'L:r←x' 'L←2'
setl
      2(400⌶)'setl'
2 2 0  Attempt to change nameclass on assignment 
      ⎕FX 'r←naked x' 'r←x' '→'
naked
      2(400⌶)'naked'
16 2 0  Naked branch 
      ⍝ :Repeat and :Until; :While closed by :Until; :Leave and :Continue in every loop
      ⎕FX 'r←rep x' 'r←0' ':Repeat' 'r←r+1' ':Until r≥x'
rep
      ⎕FX 'r←repe x' 'r←0' ':Repeat' 'r←r+1' ':If r≥x' ':Leave' ':EndIf' ':EndRepeat'
repe
      ⎕FX 'r←wu x' 'r←0' ':While x>0' 'r←r+x' 'x←x-1' ':Until r>10'
wu
      ⎕FX 'r←lvf x;i' 'r←0' ':For i :In ⍳x' ':If i=3' ':Continue' ':EndIf' ':If i=5' ':Leave' ':EndIf' 'r←r+i' ':EndFor'
lvf
      ⎕FX 'r←lvw x' 'r←⍬' ':While x>0' 'x←x-1' ':If x=5' ':Continue' ':ElseIf x=2' ':Leave' ':EndIf' 'r←r,x' ':EndWhile'
lvw
      ⎕FX 'r←lvr x' 'r←⍬' ':Repeat' 'x←x-1' ':If 2|x' ':Continue' ':EndIf' 'r←r,x' ':Until x≤0'
lvr
      v←(rep¨1 5)(repe 4)(wu¨0 3 10)(lvf¨2 10)(lvw 9)(lvr 7)
      v
 1 5  4  0 6 19  3 7  8 7 6 4 3  6 4 2 0 
      ⍴¨2(400⌶)¨'rep' 'repe' 'wu' 'lvf' 'lvw' 'lvr'
 0 4  0 4  0 4  0 4  0 4  0 4 
      v≡(rep¨1 5)(repe 4)(wu¨0 3 10)(lvf¨2 10)(lvw 9)(lvr 7)
1
      ⎕FX 'r←cont' 'r←0' ':Continue'
cont
      2(400⌶)'cont'
2 2 0  :Continue or :Leave not inside a loop 
      ⍝ :Select with :Case (match), :CaseList (one of the items) and :Else; :AndIf and :OrIf
      ⎕FX 'r←sel x' ':Select x' ':Case 1' 'r←''one''' ':CaseList 2 3' 'r←''few''' ':Case ''ab''' 'r←''text''' ':Else' 'r←''many''' ':EndSelect'
sel
      ⎕FX 'r←seln x' 'r←0' ':Select x' ':Case 1' ':Case 2' 'r←2' ':EndSelect'
seln
      ⎕FX 'r←andif x' 'r←0' ':If x>1' ':AndIf x>2' ':AndIf x>3' 'r←1' ':Else' 'r←2' ':EndIf'
andif
      ⎕FX 'r←orif x' 'r←0' ':If x=1' ':OrIf x=3' ':OrIf x=5' 'r←1' ':ElseIf x=2' 'r←2' ':EndIf'
orif
      ⎕FX 'r←worif x' 'r←0' ':While x=1' ':OrIf x=2' 'r←r+x' 'x←x+1' ':EndWhile'
worif
      w←(sel¨1 2 3 'ab' 4 (,1))(seln¨1 2 3)(andif¨2 3 4)(orif¨⍳6)(worif¨1 2 3)
      w
  one  few  few  text  many  many   0 2 0  2 2 1  1 2 1 0 1 0  3 2 0 
      ⍴¨2(400⌶)¨'sel' 'seln' 'andif' 'orif' 'worif'
 0 4  0 4  0 4  0 4  0 4 
      w≡(sel¨1 2 3 'ab' 4 (,1))(seln¨1 2 3)(andif¨2 3 4)(orif¨⍳6)(worif¨1 2 3)
1
      ⍝ compiled, a jump to a loop's end without its start ends the loop at its test
      ⎕FX 'r←into x;i' 'r←⍬' '→(x=0)/5' ':For i :In 1 2' 'r←r,i' ':EndFor'
into
      2(400⌶)'into'
      into¨1 0
 1 2   
      ⍝ a value of a condition that is no single boolean
      ⎕FX 'r←badc x' 'r←0' ':Repeat' ':Until x'
badc
      2(400⌶)'badc'
      badc 1 0
LENGTH ERROR: Boolean singleton value required
|      badc 1 0
|      ∧
      ⍝ reductions, scans and each of a primitive function are constants of the code
      ⎕FX 'r←ops x' 'r←(+/x)(×\x)(-⌿x)(⌈⍀x)(2+/x)(-¨x)(,/x)(⍴¨x)'
ops
      ⎕FX 'r←opm x' 'r←(+/x)(+⌿x)(×\x)(∧⍀x)(⊃¨↓x)'
opm
      o←(ops 1 2 3 4)(ops 2 2⍴⍳4)(opm 2 3⍴1 0 1 1 1 0)
      o
 10  1 2 6 24  ¯2  1 2 3 4  3 5 7  ¯1 ¯2 ¯3 ¯4   1 2 3 4               3 7  
|                                                                            
|      1  2  ¯2 ¯2  1 2  3  ¯1 ¯2   1 2  3 4           2 2  2 1 1  1 0 0  1 0
|      3 12         3 4  7  ¯3 ¯4                                  1 1 0  1 0
|       1  1 1  
|       0       
      ⍴¨2(400⌶)¨'ops' 'opm'
 0 4  0 4 
      o≡(ops 1 2 3 4)(ops 2 2⍴⍳4)(opm 2 3⍴1 0 1 1 1 0)
1
      dv←{÷/⍵}
      ⍴2(400⌶)'dv'
0 4
      1(400⌶)'dv'
1
      dv 1 2 4
2
      dv 1 0
DOMAIN ERROR: Divide by zero
|      dv←{÷/⍵}
|          ∧
      ⎕FX 'r←eachop x' 'r←+/¨x'
eachop
      2(400⌶)'eachop'
       
      eachop (1 2)(3 4 5)
3 12
      3(400⌶)'ops'
0
      ops 1 2 3 4
10  1 2 6 24  ¯2  1 2 3 4  3 5 7  ¯1 ¯2 ¯3 ¯4   1 2 3 4            
      ⍝ a default left argument: taken when the call gives none
      da←{⍺←10 ⋄ ⍺+⍵}
      dg←{⍺←⍵×2 ⋄ ⍵<0:⍺ ⋄ ⍺-⍵}
      dh←{x←1 ⋄ ⍺←x ⋄ ⍺,⍵}
      z←(da 1)(2 da 1)(dg 5)(1 dg 5)(dg ¯1)(3 dg ¯1)(dh 5)(0 dh 5)
      z
11 3 5 ¯4 ¯2 3  1 5  0 5 
      ⍴¨2(400⌶)¨'da' 'dg' 'dh'
 0 4  0 4  0 4 
      z≡(da 1)(2 da 1)(dg 5)(1 dg 5)(dg ¯1)(3 dg ¯1)(dh 5)(0 dh 5)
1
      dk←{⍺←1}
      ⍴2(400⌶)'dk'
0 4
      dk 5
      r←dk 5
VALUE ERROR: No result was provided when the context expected one
|      r←dk 5
|        ∧
      dt←{⍺←1 ⋄ ⍺←2 ⋄ ⍺}
      ⍴2(400⌶)'dt'
0 4
      (dt 0),5 dt 0
1 5
