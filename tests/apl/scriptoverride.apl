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
      ⍝ a view that nothing names lives as long as its member runs
      (Shape ⎕CLASS ⎕NEW Sq3).Area
4
      (Sq2 ⎕CLASS ⎕NEW Sq3).(S+A)
9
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
      ⍝ ⎕FX in a class reads the function's :Access and :Implements statements as a script does:
      ⍝ a new overriding function is what base-class code calls, in new and live instances
      ⎕FIX ':Class B7' '∇r←Name' ':Access Public Overridable' 'r←''b7''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      ⎕FIX ':Class D7:B7' '∇r←Name' ':Access Public Override' 'r←''d7''' '∇' ':EndClass'
      ⎕FIX ':Class E7:D7' '∇r←Name' ':Access Public Override' 'r←''e7''' '∇' ':EndClass'
      live←⎕NEW D7
      D7.⎕FX 'r←Name' ':Access Public Override' 'r←''new d7'''
Name
      (⎕NEW D7).Hello
hello new d7
      (⎕NEW D7).Name
new d7
      live.Hello
hello new d7
      ⍝ the most derived override still stands
      (⎕NEW E7).Hello
hello e7
      ⍝ without :Access the function is private and overrides nothing
      D7.⎕FX 'r←Name' 'r←''plain'''
Name
      (⎕NEW D7).Hello
hello b7
      (⎕NEW D7).Name
b7
      D7.⎕FX 'r←Name' ':Access Public Override' 'r←''again'''
Name
      (⎕NEW D7).Hello
hello again
      ⍝ an interface member fixed again by ⎕FX
      Sq2.⎕FX 'r←A' ':Implements Method Shape.Area' ':Access Public' 'r←40'
A
      c←Shape ⎕CLASS ⎕NEW Sq2 ⋄ c.Area c.Sides
40 5
      Sq2.⎕FX 'r←Pub' ':Access Public' 'r←1'
Pub
      (⎕NEW Sq2).Pub
1
      Sq2.⎕FX 'r←Priv' 'r←2'
Priv
      (⎕NEW Sq2).Priv
VALUE ERROR: Undefined name: Priv
|      (⎕NEW Sq2).Priv
|                 ∧
      ⍝ a dfn assigned over an overriding function overrides nothing (an assignment reads no :Access)
      ⎕FIX ':Class B8' '∇r←Name' ':Access Public Overridable' 'r←''b8''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      ⎕FIX ':Class D8:B8' '∇r←Name' ':Access Public Override' 'r←''d8''' '∇' '∇Redef' ':Access Public Shared' 'Name←{''dfn''}' '∇' ':EndClass'
      (⎕NEW D8).Hello
hello d8
      D8.Redef
      (⎕NEW D8).Hello
hello b8
      ⍝ from outside the class too
      ⎕FIX ':Class D9:B8' '∇r←Name' ':Access Public Override' 'r←''d9''' '∇' ':EndClass'
      D9.Name←{'dfn9'}
      (⎕NEW D9).Hello
hello b8
      D9.Name 0
dfn9
      ⍝ ⎕FX of an overriding function pairs it again
      D9.⎕FX 'r←Name' ':Access Public Override' 'r←''d9 again'''
Name
      (⎕NEW D9).Hello
hello d9 again
      ⍝ instances made before a function is assigned or fixed into their class run the new one
      ⎕FIX ':Class L' '∇r←Name x' ':Access Public' 'r←''old''' '∇' '∇r←Hi' ':Access Public' 'r←''hi '',Name 0' '∇' ':EndClass'
      ⎕FIX ':Class M:L' ':EndClass'
      l←⎕NEW L ⋄ m←⎕NEW M ⋄ v←M ⎕CLASS ⎕NEW M
      L.Name←{'new'}
      (l.Name 0) (m.Name 0) l.Hi m.Hi (v.Name 0)
 new  new  hi new  hi new  new 
      ⍝ a function new to the class: public as its :Access says, else private
      L.⎕FX 'r←Name2 x' ':Access Public' 'r←''fx2'''
Name2
      L.⎕FX 'r←Priv' 'r←2'
Priv
      (l.Name2 0) (m.Name2 0)
 fx2  fx2 
      l.Priv
VALUE ERROR: Undefined name: Priv
|      l.Priv
|        ∧
      ⍝ a function a method localises stays its own
      L.⎕FX 'r←Tmp;Name' ':Access Public Shared' 'Name←{''tmp''}' 'r←Name 0'
Tmp
      L.Tmp (l.Name 0) (m.Name 0)
 tmp  new  new 
      ⍝ overrides in instances made before: a dfn assigned unbinds, ⎕FX binds again
      ⎕FIX ':Class D10:B8' '∇r←Name' ':Access Public Override' 'r←''d10''' '∇' ':EndClass'
      d←⎕NEW D10 ⋄ d.Hello
hello d10
      D10.Name←{'dfn10'}
      d.Hello (d.Name 0)
 hello b8  dfn10 
      D10.⎕FX 'r←Name' ':Access Public Override' 'r←''d10 again'''
Name
      d.Hello d.Name
 hello d10 again  d10 again 
      ⍝ the override of the class between takes over
      ⎕FIX ':Class C8:B8' '∇r←Name' ':Access Public Override' 'r←''c8''' '∇' ':EndClass'
      ⎕FIX ':Class E8:C8' '∇r←Name' ':Access Public Override' 'r←''e8''' '∇' ':EndClass'
      e←⎕NEW E8 ⋄ e.Hello
hello e8
      E8.Name←{'dfn'}
      e.Hello (⎕NEW E8).Hello
 hello c8  hello c8 
      ⍝ a function erased from a class goes from the instances made before too
      ⎕FIX ':Class X1' '∇r←Hi' ':Access Public' 'r←''hi''' '∇' '∇r←Two' ':Access Public' 'r←Name,''!''' '∇' ':EndClass'
      X1.⎕FX 'r←Name' ':Access Public' 'r←''old'''
Name
      a←⎕NEW X1
      a.Two
old!
      X1.⎕EX 'Name'
      a.Two
VALUE ERROR: Undefined name: Name
Two[2] r←Name,'!'
|         ∧
      )RESET
      a.Name
VALUE ERROR: Undefined name: Name
|      a.Name
|        ∧
      (⎕NEW X1).Name
VALUE ERROR: Undefined name: Name
|      (⎕NEW X1).Name
|                ∧
      a.Hi
hi
      X1.⎕FX 'r←Name' 'r←''back'''
Name
      a.Two
back!
      ⍝ an override erased: the base's own runs again in instances made before
      ⎕FIX ':Class XB' '∇r←Name' ':Access Public Overridable' 'r←''base''' '∇' '∇r←Hello' ':Access Public' 'r←''hello '',Name' '∇' ':EndClass'
      ⎕FIX ':Class XD:XB' '∇r←Name' ':Access Public Override' 'r←''derived''' '∇' ':EndClass'
      d←⎕NEW XD
      d.Hello
hello derived
      XD.⎕EX 'Name'
      d.Hello
hello base
      d.Name
base
      (⎕NEW XD).Hello
hello base
      ⍝ a base class's function erased goes from the derived class's instances
      XB.⎕EX 'Hello'
      d.Hello
VALUE ERROR: Undefined name: Hello
|      d.Hello
|        ∧
      ⍝ functions fixed into a class before and after its first instance
      ⎕FIX ':Class XE' ':EndClass'
      XE.⎕FX 'r←F' ':Access Public' 'r←''f'''
F
      e←⎕NEW XE
      XE.⎕FX 'r←G' ':Access Public' 'r←''g'''
G
      e.(F G)
fg
      ⍝ a function new to a base class reaches the instances of a derived class
      ⎕FIX ':Class XF0' ':EndClass'
      ⎕FIX ':Class XF1:XF0' ':EndClass'
      f←⎕NEW XF1
      XF0.⎕FX 'r←Up' ':Access Public' 'r←''up'''
Up
      f.Up
up
      ⍝ and to a class fixed again, whose instances were carried over
      ⎕FIX ':Class XF1:XF0' '∇r←Mid' ':Access Public' 'r←''mid''' '∇' ':EndClass'
      XF1.⎕FX 'r←Late' ':Access Public' 'r←''late'''
Late
      f.(Mid Late Up)
 mid  late  up 
      ⍝ )ERASE in the class goes the same way as ⎕EX
      ⎕FIX ':Class XG' '∇r←Hi' ':Access Public' 'r←''hi ''' '∇' '∇r←Both' ':Access Public' 'r←Hi,Bye' '∇' ':EndClass'
      XG.⎕FX 'r←Bye' ':Access Public' 'r←''bye'''
Bye
      g←⎕NEW XG
      g.Both
hi bye
      )CS XG
#.XG
      )ERASE Bye
      )CS
#
      g.Both
VALUE ERROR: Undefined name: Bye
Both[2] r←Hi,Bye
|             ∧
      )RESET
      g.Hi
hi 
