#! -q
      ⍝ Override: base-class code calling an Overridable function runs the derived class's
      ⎕FIX ':Class Base' '∇r←Name' ':Access Public Overridable' 'r←''base''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      ⎕FIX ':Class Der:Base' '∇r←Name' ':Access Public Override' 'r←''derived''' '∇' ':EndClass'
      (⎕NEW Der).Hello
hello derived
      (⎕NEW Der).Name
derived
      (⎕NEW Base).Hello
hello base
      ⍝ without Override the base's own runs
      ⎕FIX ':Class Der2:Base' '∇r←Name' ':Access Public' 'r←''der2''' '∇' ':EndClass'
      (⎕NEW Der2).Hello
hello base
      (⎕NEW Der2).Name
der2
      ⍝ a base function that is not Overridable is not overridden
      ⎕FIX ':Class Base3' '∇r←Name' ':Access Public' 'r←''b3''' '∇' '∇r←Hello' ':Access Public' 'r←Name' '∇' ':EndClass'
      ⎕FIX ':Class Der3:Base3' '∇r←Name' ':Access Public Override' 'r←''d3''' '∇' ':EndClass'
      (⎕NEW Der3).Hello
b3
      ⍝ nor is one of another syntax
      ⎕FIX ':Class Der4:Base' '∇r←Name x' ':Access Public Override' 'r←''d4''' '∇' ':EndClass'
      (⎕NEW Der4).Hello
hello base
      ⍝ the overriding function runs under its own class: it reads Der5's private field
      ⎕FIX ':Class Der5:Base' ':Field Private Who←''five''' '∇r←Name' ':Access Public Override' 'r←Who' '∇' ':EndClass'
      (⎕NEW Der5).Hello
hello five
      ⍝ an override is overridable in turn
      ⎕FIX ':Class Der6:Der' '∇r←Name' ':Access Public Override' 'r←''six''' '∇' ':EndClass'
      (⎕NEW Der6).Hello
hello six
      ⍝ interface members: each one not implemented is a warning, and the class is fixed
      ⎕FIX ':Interface Shape' '∇r←Area' '∇' '∇r←Sides' '∇' ':EndInterface'
      ⎕FIX ':Class Sq:Shape' '∇r←MyArea' ':Implements Method Shape.Area' ':Access Public' 'r←4' '∇' ':EndClass'
line(6,9) : warning AC0110: interface method "Shape.Sides" has not been implemented ":EndClass" 
|                                                                                              ^
      ⎕FIX ':Class Sq2:Shape' '∇r←A' ':Implements Method Shape.Area' ':Access Public' 'r←4' '∇' '∇r←S' ':Implements Method Shape.Sides' ':Access Public' 'r←5' '∇' ':EndClass'
      ⍝ through the interface, each member runs the function that implements it
      s←⎕NEW Sq2 ⋄ c←Shape ⎕CLASS s
      c.Area c.Sides
4 5
      ⍝ a derived class is checked with its base's pairings
      ⎕FIX ':Class Sq3:Sq2' ':EndClass'
      c←Shape ⎕CLASS ⎕NEW Sq3 ⋄ c.Area c.Sides
4 5
      ⍝ the base class fixed again: the override stands while the base declares
      ⍝ the member Overridable with the same syntax, for instances made before and after
      d←⎕NEW Der ⋄ d6←⎕NEW Der6
      ⎕FIX ':Class Base' '∇r←Name' ':Access Public Overridable' 'r←''base2''' '∇' '∇r←Hello' ':Access Public' 'r←''hi '',Name' '∇' ':EndClass'
      d.Hello
hi derived
      d6.Hello
hi six
      (⎕NEW Der).Hello
hi derived
      ⎕FIX ':Class Base' '∇r←Name x' ':Access Public Overridable' 'r←''base3''' '∇' '∇r←Hello' ':Access Public' 'r←''hi '',Name 0' '∇' ':EndClass'
      d.Hello
hi base3
      (⎕NEW Der).Hello
hi base3
