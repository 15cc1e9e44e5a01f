#! -q
#in a fresh directory
      ⍝ A damaged file is reported, never followed outside itself nor for ever: each case damages a new file holding (1 2)(3 4).
      ⎕FX 'Damage f;t;root' '⎕EX ''V''' '⎕NDELETE ''v.VXV''' '''v'' ⎕XT ''V''' 'V←(1 2)(3 4)' '⎕EX ''V''' 't←''v.VXV'' ⎕NTIE 0' 'root←⊃⎕NREAD t 323 1 20' '⍎f' '⎕NUNTIE t' '''v'' ⎕XT ''V'''
Damage
      'v' ⎕XT 'V'
      Damage ''
      V
 1 2  3 4 
      ⍝ A slot that names no block.
      Damage '0 ⎕NREPLACE t (root+8) 323'
      V
FILE DAMAGED: Unable to seek in file
|      V
|      ∧
      ⍝ A node that holds itself.
      Damage 'root ⎕NREPLACE t (root+8) 323'
      V
FILE DAMAGED: Unable to seek in file
|      V
|      ∧
      ⍝ A rank no array has, and an item count that is not the shape's.
      Damage '16 ⎕NREPLACE t (root+4) 323'
      V
FILE DAMAGED: Unable to seek in file
|      V
|      ∧
      Damage '¯3 ⎕NREPLACE t root 323'
      V
FILE DAMAGED: Unable to seek in file
|      V
|      ∧
      ⍝ A root past the end of the file, and in its header.
      Damage '1E6 ⎕NREPLACE t 20 323'
      V
FILE DAMAGED: Unable to read file
|      V
|      ∧
      Damage '8 ⎕NREPLACE t 20 323'
      V
FILE COMPONENT DAMAGED: Read function terminated early. End of file
|      V
|      ∧
      ⍝ A new value over a damaged tree reports the damage and leaves the file as it was.
      Damage '0 ⎕NREPLACE t (root+12) 323'
      V←'new'
FILE DAMAGED: Unable to seek in file
|      V←'new'
|       ∧
      V
FILE DAMAGED: Unable to seek in file
|      V
|       ∧
      ⍝ The item a leaf's payload would run past the file.
      Damage '1E6 ⎕NREPLACE t (⊃⎕NREAD t 323 1 (root+8)) 323'
      V
FILE COMPONENT DAMAGED: Invalid length in component header
|      V
|      ∧
