#! -q
      ⍝ inst.name read from outside an instance gives what a lookup from inside
      ⍝ it gives: methods, fields, properties, names of its own table, errors
      ⎕FIX ':Class P' ':Field Public PV←''base''' '∇r←Twice x' ':Access Public' 'r←2×x' '∇' ':EndClass'
      ⎕FIX ':Class Q:P' ':Field Public V←5' ':Field Public N' ':Field Public S←⎕NS''''' ':Field Hidden←7' ':Field Public Shared SF←''sf''' '∇r←Add x' ':Access Public' 'r←x+V' '∇' '∇r←Nil' ':Access Public' 'r←''nil''' '∇' '∇r←Sh x' ':Access Public Shared' 'r←x,''shared''' '∇' '∇r←Priv x' 'r←x' '∇' '∇Make' ':Implements Constructor' ':Access Public' '∇' '∇r←Sum o' ':Access Public' 'r←o.V+V' '∇' ':Property Prop' ':Access Public' '∇r←get' 'r←V×10' '∇' ':EndProperty' ':Property Closed' ':Access Public' '∇r←get' ':Access Private' 'r←0' '∇' ':EndProperty' ':EndClass'
      q←⎕NEW Q ⋄ q2←⎕NEW Q ⋄ q2.V←100
      ⍝ instance methods, monadic and niladic, also one of the base class
      q.Add 1
6
      {q.Add ⍵}¨1 2
6 7
      q.Nil
nil
      q.Twice 4
8
      ⍝ fields of the class and of its base, a field holding a namespace
      q.V
5
      q.PV
base
      q.S
#.Q.[Namespace]
      ⍝ shared members through the instance
      q.Sh 1
1 shared
      q.SF
sf
      ⍝ a property read through its get function
      q.Prop
50
      {q.Prop}¨1 2
50 50
      ⍝ called from a method of another instance of the class
      q.Sum q2
105
      q2.Sum q
105
      ⍝ a field without a value, private members, a private accessor, a
      ⍝ constructor by name, a name that is nothing
      q.N
VALUE ERROR
|      q.N
|        ∧
      q.Hidden
VALUE ERROR: Undefined name: Hidden
|      q.Hidden
|        ∧
      q.Priv 1
VALUE ERROR: Undefined name: Priv
|      q.Priv 1
|        ∧
      q.Closed
VALUE ERROR: Access error: Cannot access a private property accessor
|      q.Closed
|        ∧
      q.Make
SYNTAX ERROR
|      q.Make
|        ∧
      q.Nope
VALUE ERROR: Undefined name: Nope
|      q.Nope
|        ∧
      ⍝ a name assigned into the instance's own table hides the base's method there only
      q.Twice←'mine' ⋄ q.Twice
mine
      q2.Twice 4
8
