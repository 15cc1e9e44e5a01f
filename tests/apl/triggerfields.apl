#! -q
      ⍝ in a class the names a trigger watches are fields: assigning one tells the old value too
      ⎕FIX ':Class C' ':Field Public X←1 2 3' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger X' 'log,←⊂a.(Name OldValue NewValue)' '∇' ':EndClass'
      c←⎕NEW C
      c.X←4 5 6
      C.log
  X  1 2 3  4 5 6  
      C.log←⍬
      ⍝ indexed, selective and modified assignments of the field; Indexers for the positions
      ⎕FIX ':Class D' ':Field Public X←1 2 3' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger X' 'log,←⊂a.(OldValue NewValue)' ':If 2=a.⎕NC''Indexers''' 'log,←⊂a.Indexers' ':EndIf' '∇' ':EndClass'
      d←⎕NEW D
      d.X[2]←20
      D.log
  1 2 3  1 20 3   2 
      D.log←⍬
      (1↑d.X)←10
      D.log
  1 20 3  10 20 3   1 
      D.log←⍬
      d.X+←1
      D.log
  10 20 3  11 21 4  
      D.log←⍬
      d.X[3]×←2
      D.log
  11 21 4  11 21 8   3 
      D.log←⍬
      (d.X d.log)←(7 8 9) ⍬
      D.log
  11 21 8  7 8 9  
      ⍝ each instance has its own field; the trigger runs in the instance assigned
      ⎕FIX ':Class P' ':Field Public V←0' ':Field Public Who←''''' '∇t a' ':Implements Trigger V' 'Who←⍕V' '∇' ':EndClass'
      p1←⎕NEW P ⋄ p2←⎕NEW P
      p1.V←1 ⋄ p2.V←2
      p1.Who p2.Who
 1  2 
      ⍝ a field assigned by the class's own code
      ⎕FIX ':Class Q' ':Field Public V←0' ':Field Public n←0' '∇t a' ':Implements Trigger V' 'n+←1' '∇' '∇Set x' ':Access Public' 'V←x' '∇' ':EndClass'
      q←⎕NEW Q
      q.Set 5
      q.(V n)
5 1
      ⍝ a shared field runs its trigger in the class
      ⎕FIX ':Class S' ':Field Public Shared Total←0' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger Total' ':Access Shared' 'log,←⊂a.(OldValue NewValue)' '∇' ':EndClass'
      S.Total←10
      s←⎕NEW S
      s.Total←20
      S.log
 0 10  10 20 
      ⍝ a name that was not declared becomes a field, keeping its value
      ⎕FIX ':Class K' 'Y←42' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger Y' ':Access Shared' 'log,←⊂a.(OldValue NewValue)' '∇' '∇Set' ':Access Public Shared' 'Y←43' '∇' ':EndClass'
      K.Set
      K.log
 42 43 
      ⍝ a trigger turned off for the thread sees no field assignment
      2007⌶1
0
      c.X←0
      2007⌶0
1
      C.log

      ⍝ an operator or a function of two arguments is refused and keeps no trigger
      ⎕FIX ':Class R' ':Field Public X←0' ':Field Public n←0' '∇r←(f op)y' ':Implements Trigger X' 'n+←1' '∇' '∇x two y' ':Implements Trigger X' 'n+←1' '∇' ':EndClass'
An operator cannot act as a trigger function
A trigger function can only take a single argument
      r←⎕NEW R
      r.X←1
      r.n
0
      ⍝ 2008⌶ runs the triggers of the names given, telling their values
      ⎕FIX ':Namespace N' 'a←1 2' 'b←0' 'log←⍬' '∇t args' ':Implements Trigger a' 'log,←⊂args.(Name NewValue)' '∇' ':EndNamespace'
      N.(2008⌶'a')
1
      N.log
  a  1 2  
      N.log←⍬
      N.(2008⌶'a' 'b' ' a ' 'nothere')
1 0 1 0
      N.log
  a  1 2    a  1 2  
      N.log←⍬
      2008⌶'N.a'
1
      N.log
  a  1 2  
      C.log←⍬
      c.(2008⌶'X')
1
      C.log
  X  0 0 
      2008⌶1
DOMAIN ERROR
|      2008⌶1
|          ∧
      2008⌶2 2⍴'ab'
DOMAIN ERROR
|      2008⌶2 2⍴'ab'
|          ∧
      2008⌶⊂1 2
DOMAIN ERROR
|      2008⌶⊂1 2
|          ∧
      ⍝ refixing a class replaces its triggers, for the instances it has too
      ⎕FIX ':Class T' ':Field Public X←0' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger X' 'log,←⊂''one''' '∇' ':EndClass'
      t←⎕NEW T
      ⎕FIX ':Class T' ':Field Public X←0' ':Field Public Shared log←⍬' '∇t a' ':Implements Trigger X' 'log,←⊂''two''' '∇' ':EndClass'
      t.X←1
      T.log
 two 
      ⎕FIX ':Class T' ':Field Public X←0' ':Field Public Shared log←⍬' ':EndClass'
      t.X←2
      T.log

      t.X
2
