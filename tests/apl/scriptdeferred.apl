#! -q
      ⍝ 5160⌶1: a base class or included namespace that a script names before it
      ⍝ exists is kept by name, and resolved when the class is first used
      ⍝ an :Include
      5160⌶1
0
      ⎕FIX ':Class Late' ':Include LateNs' '∇r←Own' ':Access Public' 'r←''own''' '∇' ':EndClass'
      ⍝ used while the namespace is still missing
      ⎕NEW Late
DOMAIN ERROR: Include for Class "Late" has not been resolved
|      ⎕NEW Late
|      ∧
      ⍝ once it exists the class's first use includes it; the class's own functions stand
      ⎕FIX ':Namespace LateNs' '∇r←Hi' ':Access Public' 'r←''hi''' '∇' '∇r←Own' ':Access Public' 'r←''ns''' '∇' ':EndNamespace'
      late←⎕NEW Late
      late.Hi late.Own
 hi  own 
      ⍝ and it stays linked
      LateNs.⎕FX 'r←Hi' ':Access Public' 'r←''hi again'''
Hi
      late.Hi
hi again
      ⍝ a derived class resolves its base's includes
      ⎕FIX ':Class Late2' ':Include LateNs2' ':EndClass'
      ⎕FIX ':Class Late3:Late2' ':EndClass'
      ⎕FIX ':Namespace LateNs2' '∇r←Two' ':Access Public' 'r←2' '∇' ':EndNamespace'
      (⎕NEW Late3).Two
2
      ⍝ a name that exists must still be a namespace
      ⎕FIX ':Class Late4' ':Include Late' ':EndClass'
line(1,9) : error AC0059: include target can only be a namespace ":Include Late" 
|                                                                           ^
Complete: 1 error.
DOMAIN ERROR: include target can only be a namespace
|      ⎕FIX':Class Late4' ':Include Late' ':EndClass'
|      ∧
      ⍝ and one that names a class when the class is used is refused
      ⎕FIX ':Class Late5' ':Include LateK' ':EndClass'
      ⎕FIX ':Class LateK' ':EndClass'
      ⎕NEW Late5
DOMAIN ERROR: Include for Class "Late5" has not been resolved
|      ⎕NEW Late5
|      ∧
      ⍝ the switch: 0 or 1, the setting before
      5160⌶0
1
      ⎕FIX ':Class Late6' ':Include Nowhere' ':EndClass'
line(1,9) : error AC0059: include target can only be a namespace ":Include Nowhere" 
|                                                                           ^
Complete: 1 error.
DOMAIN ERROR: include target can only be a namespace
|      ⎕FIX':Class Late6' ':Include Nowhere' ':EndClass'
|      ∧
      ⍝ a base class kept by name
      5160⌶1
0
      ⎕FIX ':Class Kid:Parent' '∇r←Who' ':Access Public' 'r←''kid of '',Name' '∇' ':EndClass'
      ⎕NEW Kid
DOMAIN ERROR: Base class for Class "Kid" has not been resolved
|      ⎕NEW Kid
|      ∧
      ⎕FIX ':Class Parent' '∇r←Name' ':Access Public' 'r←''parent''' '∇' '∇Make' ':Implements Constructor' ':Access Public' '⎕←''made''' '∇' '∇Gone' ':Implements Destructor' '⎕←''gone''' '∇' ':EndClass'
      kid←⎕NEW Kid
made
      kid.Who
kid of parent
      ⎕CLASS kid
  #.Kid    #.Parent  
      ⍝ the base's destructor runs
      ⎕EX'kid'
gone
      ⍝ names that lead back to the class are refused
      ⎕FIX ':Class Ring1:Ring2' ':EndClass'
      ⎕FIX ':Class Ring2:Ring1' ':EndClass'
      ⎕NEW Ring1
DOMAIN ERROR: Base class for Class "Ring1" has not been resolved
|      ⎕NEW Ring1
|      ∧
      ⎕NEW Ring2
DOMAIN ERROR: Base class for Class "Ring1" has not been resolved
|      ⎕NEW Ring2
|      ∧
      ⍝ nor does a member lookup or ⎕CLASS close the ring (it would never end)
      Ring1.zz
DOMAIN ERROR: Base class for Class "Ring1" has not been resolved
|      Ring1.zz
|            ∧
      ⎕CLASS Ring2
DOMAIN ERROR: Base class for Class "Ring1" has not been resolved
|      ⎕CLASS Ring2
|      ∧
      ⍝ switched off, a missing base is an error of the fix
      5160⌶0
1
      ⎕FIX ':Class Kid2:Nobody' ':EndClass'
line(0,12) : error AC0028: cannot find type ":Class Kid2:Nobody" 
|                                                         ^
Complete: 1 error.
DOMAIN ERROR: cannot find type
|      ⎕FIX':Class Kid2:Nobody' ':EndClass'
|      ∧
      5160⌶2
DOMAIN ERROR
|      5160⌶2
|          ∧
      ⍝ overriding functions of a class whose base is still a name are paired when it is resolved
      5160⌶1
0
      ⎕FIX ':Class KidO:ParO' '∇r←Name' ':Access Public Override' 'r←''kid''' '∇' ':EndClass'
      ⎕FIX ':Class ParO' '∇r←Name' ':Access Public Overridable' 'r←''par''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      (⎕NEW KidO).Hello
hello kid
      (⎕NEW ParO).Hello
hello par
      ⍝ also when the name is resolved first by ⎕CLASS, and past a middle class whose base is a name
      ⎕FIX ':Class Mid:Top' ':EndClass'
      ⎕FIX ':Class Low:Mid' '∇r←Name' ':Access Public Override' 'r←''low''' '∇' ':EndClass'
      ⎕NEW Low
DOMAIN ERROR: Base class for Class "Mid" has not been resolved
|      ⎕NEW Low
|      ∧
      ⎕FIX ':Class Top' '∇r←Name' ':Access Public Overridable' 'r←''top''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      ⎕CLASS Low
  #.Low    #.Mid    #.Top  
      (⎕NEW Low).Hello
hello low
      (⎕NEW Low).Hello
hello low
      (⎕NEW Mid).Hello
hello top
      ⍝ of another syntax it stays unpaired
      ⎕FIX ':Class KidX:ParX' '∇r←Name x' ':Access Public Override' 'r←''kidx''' '∇' ':EndClass'
      ⎕FIX ':Class ParX' '∇r←Name' ':Access Public Overridable' 'r←''parx''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      (⎕NEW KidX).Hello
hello parx
      ⍝ the first use is a name a method of the class reads or assigns: the
      ⍝ search through the bases resolves the base, and the name stands
      ⎕FIX ':Class Heir : Elder' '∇ r←Twice y' ':Access Public Shared' 'r←2×y' '∇' ':EndClass'
      ⎕NEW Heir
DOMAIN ERROR: Base class for Class "Heir" has not been resolved
|      ⎕NEW Heir
|      ∧
      ⎕FIX ':Class Elder' '∇ r←Name' ':Access Public Shared' 'r←''elder''' '∇' ':EndClass'
      Heir.Twice 4
8
      Heir.Name
elder
      ⎕FIX ':Class Heir2 : Elder2' '∇ r←Greet' ':Access Public Shared' 'r←Missing' '∇' ':EndClass'
      ⎕FIX ':Class Elder2' '∇ r←Name' ':Access Public Shared' 'r←''elder2''' '∇' ':EndClass'
      Heir2.Greet
VALUE ERROR: Undefined name: Missing
Greet[2] r←Missing
|           ∧
      )RESET
      Heir2.Name
elder2
      5160⌶0
1
