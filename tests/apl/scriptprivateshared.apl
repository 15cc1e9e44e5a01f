#! -q
      ⍝ private shared fields and methods of a class are not found through a dotted name from outside the class: read, assigned or called, through the class, an instance, an array of instances or a derived class, as other private members are not
      ⎕FIX ':Class Out' ':Field Private Shared Q←7' ':Field Public Shared P←8' '∇r←SHid' ':Access Private Shared' 'r←42' '∇' '∇r←Get' ':Access Public Shared' 'r←Q,SHid,#.Out.Q,#.Out.SHid' '∇' '∇Set v' ':Access Public Shared' '#.Out.Q←v' '∇' '∇r←IGet' ':Access Public' 'r←Q,SHid,#.Out.Q,#.Out.SHid' '∇' ':EndClass'
      Out.Q
VALUE ERROR: Undefined name: Q
|      Out.Q
|          ∧
      Out.SHid
VALUE ERROR: Undefined name: SHid
|      Out.SHid
|          ∧
      Out.Q←5
VALUE ERROR: Undefined name: Q
|      Out.Q←5
|          ∧
      Out.P
8
      ⍝ the class's own code reads, calls and assigns them, by their names and by dotted names, in a shared method and in an instance's
      Out.Get
7 42 7 42
      Out.Set 9
      Out.Get
9 42 9 42
      x←⎕NEW Out
      x.IGet
9 42 9 42
      x.Q
VALUE ERROR: Undefined name: Q
|      x.Q
|        ∧
      x.SHid
VALUE ERROR: Undefined name: SHid
|      x.SHid
|        ∧
      (x x).Q
VALUE ERROR: Undefined name: Q
|      (x x).Q
|            ∧
      ⍝ assigned through an instance, the name becomes the instance's own: the field keeps its value
      x.Q←4
      x.IGet
9 42 9 42
      ⍝ a function outside the class
      ⎕FX 'r←Read' 'r←Out.Q'
Read
      Read
VALUE ERROR: Undefined name: Q
Read[1] r←Out.Q
|              ∧
      )RESET
      ⎕FX 'r←Call' 'r←x.SHid'
Call
      Call
VALUE ERROR: Undefined name: SHid
Call[1] r←x.SHid
|            ∧
      )RESET
      ⍝ a derived class's name does not reach them, nor does its code
      ⎕FIX ':Class D:Out' '∇r←Peek' ':Access Public Shared' 'r←#.Out.Q' '∇' ':EndClass'
      D.Q
VALUE ERROR: Undefined name: Q
|      D.Q
|        ∧
      D.SHid
VALUE ERROR: Undefined name: SHid
|      D.SHid
|        ∧
      D.Peek
VALUE ERROR: Undefined name: Q
Peek[2] r←#.Out.Q
|                ∧
      )RESET
      Out.Get
9 42 9 42
