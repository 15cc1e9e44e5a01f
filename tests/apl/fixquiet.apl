#! -q QUIET_FIX=1
      ⍝ with QUIET_FIX set a failing fix writes no report, and still fails with the first error's message
      ⎕FIX ':Class K' ':EndNamespace'
DOMAIN ERROR: cannot terminate this definition with :EndNamespace
|      ⎕FIX':Class K' ':EndNamespace'
|      ∧
      ⎕FIX ':Namespace S' 'y←÷0' ':EndNamespace'
DOMAIN ERROR: There were errors processing the script
|      ⎕FIX':Namespace S' 'y←÷0' ':EndNamespace'
|      ∧
      ⎕FIX ':Class K' ':EndClass' ⋄ ⎕NC 'K'
9
      ⍝ the error of a field's initialiser is the fix's: ⎕TRAP as set by the
      ⍝ caller takes the fix's own error, once, and not the initialiser's
      ⎕TRAP←0 'E' '⎕←''trapped'' ⎕EN'
      ⎕FIX ':Namespace S' 'y←÷0' ':EndNamespace'
 trapped  11
      ⎕TRAP←0⍴⎕TRAP
