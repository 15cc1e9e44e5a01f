#! -q
#in a fresh directory
      ⍝ ⎕NC of a name that reaches into a class or an instance through periods gives what a reference to it reaches: public members of the parts and base classes, no private member from outside
      ⎕FIX ':Interface I' '∇r←Other' '∇' ':EndInterface'
      ⎕FIX ':Class B' ':Field Public BF←1' ':Field Public Shared BS←2' ':Field Private BP←3' ':Field Private Shared BQ←5' '∇r←BM' ':Access Public' 'r←1' '∇' '∇r←BH' 'r←2' '∇' '∇r←BNc k' ':Access Public' 'r←⎕NC k' '∇' ':EndClass'
      ⎕FIX ':Class Out:B,I' ':Field Private Shared Q←7' ':Field Private F←3' ':Field Public PF←4' ':Field Public Shared P←8' ':Field Public Kid' '∇r←SHid' ':Access Private Shared' 'r←42' '∇' '∇r←IHid' 'r←43' '∇' '∇r←Pub' ':Access Public' ':Implements Method I.Other' 'r←1' '∇' '∇r←PubS' ':Access Public Shared' 'r←1' '∇' ':Property Pr' ':Access Public' '∇r←get' 'r←1' '∇' ':EndProperty' ':Event Public Ev' ':Event Ev2' '∇r←Nc k' ':Access Public' 'r←⎕NC k' '∇' '∇r←SNc k' ':Access Public Shared' 'r←⎕NC k' '∇' ':EndClass'
      x←⎕NEW Out
      names←'PF' 'P' 'F' 'Q' 'Pub' 'PubS' 'IHid' 'SHid' 'Pr' 'Ev' 'Ev2' 'BF' 'BS' 'BP' 'BQ' 'BM' 'BH' 'Other' 'nope'
      ⍝ columns: the name; through the instance and through the class from outside; plain inside an instance method, a shared method and a method of the base class
      ⍉↑names (⎕NC(⊂'x.'),¨names) (⎕NC(⊂'Out.'),¨names) (x.Nc names) (Out.SNc names) (x.BNc names)
 PF     2.2 2.2 2.2 2.2 0  
 P      2.2 2.2 2.2 2.2 0  
 F      0   0   2.2 2.2 0  
 Q      0   0   2.2 2.2 0  
 Pub    3.1 3.1 3.1 3.1 0  
 PubS   3.1 3.1 3.1 3.1 0  
 IHid   0   0   3.1 3.1 0  
 SHid   0   0   3.1 3.1 0  
 Pr     2.3 2.3 2.3 2.3 0  
 Ev     8.1 8.1 8.1 8.1 0  
 Ev2    0   0   8.1 8.1 0  
 BF     2.2 0   2.2 0   2.2
 BS     2.2 2.2 2.2 2.2 2.2
 BP     0   0   0   0   2.2
 BQ     0   0   0   0   2.2
 BM     3.1 0   3.1 0   3.1
 BH     0   0   0   0   3.1
 Other  0   0   0   0   0  
 nope   0   0   0   0   0  
      ⍝ the simple form gives the class digit alone, one per row of a matrix
      ⎕NC 'x.PF'
2
      ⎕NC ↑'x.PF' 'x.F' 'x.Pub' 'x.BM' 'Out.P' 'Out.Q' '#.x.Pr'
2 0 3 3 2 0 2
      ⍝ code of the class sees its private members through a period too (a name typed in the method is looked for in the instance, so the paths start at #), but neither an instance's private member nor those of the base class
      x.Nc '#.Out.Q' '#.Out.F' '#.Out.SHid' '#.x.F' '#.B.BQ' '#.B.BS' '#.x.BP'
2.2 2.2 3.1 0 0 2.2 0
      ⍝ a function outside the class sees what the session sees
      ⎕FX 'r←outside k' 'r←⎕NC k'
outside
      outside 'x.PF' 'x.F' 'Out.Q' 'x.BM'
2.2 0 0 3.1
      ⍝ a cast view reaches the members of the class it views and of its bases; an interface's view, as a reference through it, the interface's and those of the parts below it
      c←B ⎕CLASS x
      ⎕NC 'c.BF' 'c.BS' 'c.BM' 'c.BP' 'c.BH' 'c.PF' 'c.Pub'
2.2 2.2 3.1 0 0 0 0
      ci←I ⎕CLASS x
      ⎕NC 'ci.Other' 'ci.BF'
3.3 2.2
      ⍝ a public field that holds a space leads into it; the names of an instance's own table are its own
      x.Kid←⎕NEW Out
      x.Kid.PF←⎕NS ''
      x.Kid.PF.v←1
      x.zz←5
      ⎕NC 'x.Kid' 'x.Kid.PF' 'x.Kid.F' 'x.Kid.PF.v' 'x.Kid.BM' 'x.zz' 'x.F.v' 'x.nope.v'
2.2 2.2 0 2.1 3.1 2.1 0 0
      ⍝ a derived class's instance reaches the members of every class above it
      ⎕FIX ':Class D:Out' ':Field Public DF←1' ':EndClass'
      d←⎕NEW D
      ⎕NC 'd.DF' 'd.PF' 'd.BF' 'd.F' 'd.BP' 'D.BS' 'D.P' 'D.Q'
2.2 2.2 2.2 0 0 2.2 2.2 0
      ⍝ ⎕EX of such a name erases nothing: the field stays
      ⎕EX 'x.PF'
      x.PF
4
      ⎕NC 'x.PF'
2
      ⍝ saved and loaded, the members keep their public marks
      )save ncws
ncws.vws saved TIME
      )load ncws
DIR/ncws.vws saved TIME
      ⎕NC 'x.PF' 'x.F' 'x.Pub' 'x.IHid' 'x.BF' 'x.BP' 'Out.P' 'Out.Q' 'd.DF' 'c.BM' 'c.PF'
2.2 0 3.1 0 2.2 0 2.2 0 2.2 3.1 0
      x.⎕NL ¯2 ¯3
 BF  BM  BNc  BS  Kid  Nc  P  PF  Pr  Pub  PubS  SNc  zz 
