#! -q
      ⍝ a class nested in a class is private unless its :Access says Public: from outside a dotted name does not find it, as it does not find other private members; the class's own code reaches it
      ⎕FIX ':Class Out' ':Class In' ':Field Public Shared V←1' ':EndClass' ':Class Pub' ':Access Public' ':Field Public Shared V←2' ':EndClass' '∇r←Get' ':Access Public Shared' 'r←In.V+#.Out.In.V' '∇' ':EndClass'
      Out.In
VALUE ERROR: Undefined name: In
|      Out.In
|          ∧
      Out.In.V
VALUE ERROR: Undefined name: In
|      Out.In.V
|          ∧
      Out.In.V←5
VALUE ERROR: Undefined name: In
|      Out.In.V←5
|          ∧
      x←⎕NEW Out
      x.In
VALUE ERROR: Undefined name: In
|      x.In
|        ∧
      Out.Pub.V
2
      Out.Get
2
      ⍝ nor from a derived class's code
      ⎕FIX ':Class Der:Out' '∇r←Peek' ':Access Public Shared' 'r←#.Out.In.V' '∇' ':EndClass'
      Der.Peek
VALUE ERROR: Undefined name: In
Peek[2] r←#.Out.In.V
|                ∧
      ⍝ a namespace nested in a namespace script stays reachable
      ⎕FIX ':Namespace NS' ':Namespace Inner' 'V←3' ':EndNamespace' ':EndNamespace'
      NS.Inner.V
3
