#! -q
      ⍝ A reader that opens a cursor of its own on an argument's register must
      ⍝ leave the register without it as it returns: the relocation stress mode
      ⍝ checks after each primitive and I-beam, so each line here fails there if
      ⍝ a register still points into a frame that has gone.
      ⍝ Partitioned enclose along the last axis, a scalar left argument.
      1⊂2 3⍴⍳6
 1  2  3 
 4  5  6 
      ⍴0⊂2 3⍴⍳6
0
      1 0 1⊂2 3⍴⍳6
 1 2  3 
 4 5  6 
      ⍝ Partition, whose left argument's rank is checked first.
      ⎕ML←3
      1 1 2⊆2 3⍴⍳6
 1 2  3 
 4 5  6 
      1 1 0⊆'abc'
 ab 
      ⎕ML←1
      ⍝ The turnaround (a line feed at each return to the top level while it is
      ⍝ set): a vector, a matrix (only checked), the old setting back.
      old←8835⌶1 10

      8835⌶2 2⍴1
1 10

      8835⌶old
1 10
      ⍝ The bytecode I-beam's names, a row each.
      ⎕FX'r←foo' 'r←1'
foo
      1(400⌶)'foo'
0
      1(400⌶)2 3⍴'foofoo'
0 0
      ⍝ The services that read one integer.
      old←10⌶3
      10⌶old
3
      old←600⌶0
      600⌶old
0
