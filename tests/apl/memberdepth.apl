#! -q
#in a fresh directory
      ⍝ members found some base classes up, each read more than once, while the classes between change
      ⎕FIX ':Class A0' ':Field Public W←''a0''' ':Field Public Shared SW←''sa0''' '∇r←Who' ':Access Public' 'r←''A0''' '∇' '∇r←Name' ':Access Public Overridable' 'r←''name A0''' '∇' ':EndClass'
      ⎕FIX ':Class A1:A0' ':Field W←''a1 private''' '∇r←Mine' ':Access Public' 'r←W' '∇' ':EndClass'
      ⎕FIX ':Class A2:A1' ':EndClass'
      ⎕FIX ':Class A3:A2' '∇r←Inside' ':Access Public' 'r←W Who SW' '∇' '∇r←Base' ':Access Public' 'r←⎕BASE.Who' '∇' ':EndClass'
      a←⎕NEW A3 ⋄ b←⎕NEW A2
      {a.W}¨1 2 3
 a0  a0  a0 
      {a.Who}¨1 2
 A0  A0 
      {a.SW}¨1 2
 sa0  sa0 
      ⍝ from inside a method of the instance's class, and through ⎕BASE
      a.Inside ⋄ a.Inside
 a0  A0  sa0 
 a0  A0  sa0 
      a.Base ⋄ a.Base
A0
A0
      ⍝ a private member of the same name between is its own class's alone
      a.Mine ⋄ a.Mine ⋄ a.W
a1 private
a1 private
a0
      ⍝ another instance, of a class between
      b.W ⋄ a.W ⋄ b.W
a0
a0
a0
      ⍝ a class between comes to declare the members: the nearer ones are found
      ⎕FIX ':Class A2:A1' ':Field Public W←''a2''' '∇r←Who' ':Access Public' 'r←''A2''' '∇' ':EndClass'
      {a.W}¨1 2
 a2  a2 
      {a.Who}¨1 2
 A2  A2 
      a.Inside ⋄ a.Inside
 a2  A2  sa0 
 a2  A2  sa0 
      a.Mine ⋄ b.W
a1 private
a2
      c←⎕NEW A3 ⋄ c.W ⋄ c.W
a2
a2
      ⍝ and no longer does
      ⎕FIX ':Class A2:A1' ':EndClass'
      a.W ⋄ a.W ⋄ a.Who
a0
a0
A0
      ⍝ included there
      ⎕FIX ':Namespace Inc' '∇r←Who' ':Access Public' 'r←''Inc''' '∇' ':EndNamespace'
      ⎕FIX ':Class A2:A1' ':Include Inc' ':EndClass'
      a.Who ⋄ a.Who
Inc
Inc
      ⍝ overridden below
      ⎕FIX ':Class A3:A2' '∇r←Name' ':Access Public Override' 'r←''name A3''' '∇' ':EndClass'
      a.Name ⋄ a.Name
name A3
name A3
      ⍝ a workspace loaded after the reads finds its own members
      ⎕FIX ':Class A3:A2' ':Field Public W←''a3''' ':EndClass'
      a.W ⋄ a.W
a3
a3
      )SAVE depth
depth.vws saved TIME
      ⎕FIX ':Class A3:A2' ':EndClass'
      a.W ⋄ a.W
a0
a0
      )LOAD depth
DIR/depth.vws saved TIME
      a.W ⋄ a.W ⋄ a.Who
a3
a3
Inc
