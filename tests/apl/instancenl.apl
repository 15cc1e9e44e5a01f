#! -q
      ⍝ ⎕NL with a negative class in an instance lists the instance's own names and the public members of each of its classes, base classes included; private members, accessor functions and the names of an interface the class implements are left out
      ⎕FIX ':Interface I' '∇r←Other' '∇' ':EndInterface'
      ⎕FIX ':Class B' ':Field Public BF←1' ':Field Public Shared BS←2' ':Field Private BP←3' '∇r←BM' ':Access Public' 'r←1' '∇' ':EndClass'
      ⎕FIX ':Class Out:B,I' ':Field Private Shared Q←7' ':Field Private F←3' ':Field Public PF←4' ':Field Public Shared P←8' '∇r←SHid' ':Access Private Shared' 'r←42' '∇' '∇r←IHid' 'r←43' '∇' '∇r←Pub' ':Access Public' ':Implements Method I.Other' 'r←1' '∇' ':Property Pr' ':Access Public' '∇r←get' 'r←1' '∇' ':EndProperty' ':Event Public Ev' ':Event Ev2' '∇r←Ls k' ':Access Public' 'r←⎕NL k' '∇' ':EndClass'
      x←⎕NEW Out
      x.⎕NL ¯2
 BF  BS  P  PF  Pr 
      x.⎕NL ¯3
 BM  Ls  Pub 
      x.⎕NL ¯8
 Ev 
      x.⎕NL ¯2.2 ¯2.3
 BF  BS  P  PF  Pr 
      'PB' x.⎕NL ¯2 ¯3
 BF  BM  BS  P  PF  Pr  Pub 
      x.⎕NL ¯9

      ⍝ a name assigned in the instance is its own; the matrix form lists only those
      x.zz←5
      x.⎕NL ¯2
 BF  BS  P  PF  Pr  zz 
      x.⎕NL 2
zz
      ⍝ in the class's own method: the names of its part, private ones and locals too, and the public ones of the others
      x.Ls ¯2
 BF  BS  F  P  PF  Pr  Q  k 
      x.Ls ¯3
 BM  IHid  Ls  Pub  SHid 
      ⍝ a cast view lists the names of the class it views; an interface's its own
      (B ⎕CLASS x).⎕NL ¯3
 BM 
      (I ⎕CLASS x).⎕NL ¯3
 Other 
      ⍝ the class itself lists no accessor function either
      Out.⎕NL ¯3
 IHid  Ls  Pub  SHid 
      Out.⎕NL 3
IHid
Ls  
Pub 
SHid
      ⍝ a cast view lists what a reference through it reaches: the public members of the class it views and of its base classes, not the private ones, nor those of a class derived from it; names assigned in the view are its own
      ⎕FIX ':Class C0' ':Field Public A0←0' ':Field Private H0←0' ':Field Public Shared S0←0' ':Field Private Shared T0←0' '∇r←M0' ':Access Public' 'r←0' '∇' '∇r←N0' 'r←0' '∇' ':EndClass'
      ⎕FIX ':Class C1:C0' ':Field Public A1←1' ':Field Private H1←1' '∇r←N1' 'r←1' '∇' ':Property P1' ':Access Public' '∇r←get' 'r←1' '∇' ':EndProperty' ':EndClass'
      ⎕FIX ':Class C2:C1' ':Field Public A2←2' ':Field Private H2←2' ':EndClass'
      y←⎕NEW C2
      v←C1 ⎕CLASS y
      v.⎕NL ¯2 ¯3
 A0  A1  M0  P1  S0 
      (C0 ⎕CLASS y).⎕NL ¯2 ¯3
 A0  M0  S0 
      (B ⎕CLASS x).⎕NL ¯2
 BF  BS 
      v.(A0 A1 S0 M0 P1)
0 1 0 0 1
      v.H1
VALUE ERROR: Undefined name: H1
|      v.H1
|        ∧
      v.zz←3
      v.⎕NL ¯2
 A0  A1  P1  S0  zz 
      y.⎕NL ¯2 ¯3
 A0  A1  A2  M0  P1  S0 
