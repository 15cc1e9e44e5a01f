#! -q
#in a fresh directory
      ⍝ A damaged file is reported, never followed outside itself nor for ever: each case damages a new file holding (1 2)(3 4).
      ⎕FX 'Damage f;t;root' '⎕EX ''V''' '⎕NDELETE ''v.VXV''' '''v'' ⎕XT ''V''' 'V←Value' '⎕EX ''V''' 't←''v.VXV'' ⎕NTIE 0' 'root←⊃⎕NREAD t 323 1 20' '⍎f' '⎕NUNTIE t' '''v'' ⎕XT ''V'''
Damage
      Value←(1 2)(3 4)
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
FILE COMPONENT DAMAGED: Damaged component tree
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
      ⍝ A selection reads only the blocks it names: with item 2's slot cleared, item 1, the shape and the count still read; whatever reaches item 2 is damaged, and the workspace goes on.
      Damage '0 ⎕NREPLACE t (root+12) 323'
      V[1] ⋄ ⊃V ⋄ ⍴V ⋄ ≢V ⋄ 1 2⊃V ⋄ V[⊂1 2]
 1 2 
1 2
2
2
2
2
      V[2]
FILE DAMAGED: Unable to seek in file
|      V[2]
|       ∧
      V[1 2]
FILE DAMAGED: Unable to seek in file
|      V[1 2]
|       ∧
      2⊃V
FILE DAMAGED: Unable to seek in file
|      2⊃V
|       ∧
      2⌷V
FILE DAMAGED: Unable to seek in file
|      2⌷V
|       ∧
      V[⊂2 1]
FILE DAMAGED: Unable to seek in file
|      V[⊂2 1]
|       ∧
      V
FILE DAMAGED: Unable to seek in file
|      V
|       ∧
      X←V
FILE DAMAGED: Unable to seek in file
|      X←V
|       ∧
      ⎕NC 'X'
0
      ⍝ Item 1's leaf with a payload past the file: item 2 reads, what reaches item 1 is damaged.
      Damage '1E6 ⎕NREPLACE t (⊃⎕NREAD t 323 1 (root+8)) 323'
      V[2] ⋄ 2 1⊃V
 3 4 
3
      V[1]
FILE COMPONENT DAMAGED: Invalid length in component header
|      V[1]
|       ∧
      1 2⊃V
FILE COMPONENT DAMAGED: Invalid length in component header
|      1 2⊃V
|         ∧
      ⍝ A node that holds itself: a path through it is damaged, however short.
      Damage 'root ⎕NREPLACE t (root+8) 323'
      (1 1 2)⊃V
FILE DAMAGED: Unable to seek in file
|      (1 1 2)⊃V
|             ∧
      ⍝ A leaf whose count word is not its shape's: an element of it is damaged as the whole leaf is.
      Damage '99 ⎕NREPLACE t (12+⊃⎕NREAD t 323 1 (root+8)) 323'
      2⊃V ⋄ 2 1⊃V
3 4
3
      1 1⊃V
FILE COMPONENT DAMAGED: Incoming array is invalid
|      1 1⊃V
|         ∧
      V[1]
FILE COMPONENT DAMAGED: Incoming array is invalid
|      V[1]
|       ∧
      ⍝ A leaf whose record is an empty slot's: damaged, never read as a value with a hole in it.
      Damage '0 ⎕NREPLACE t (12+⊃⎕NREAD t 323 1 (root+8)) 323'
      V[2] ⋄ 2 1⊃V
 3 4 
3
      1⊃V
FILE COMPONENT DAMAGED: Incoming array is invalid
|      1⊃V
|       ∧
      V[⊂1 1]
FILE COMPONENT DAMAGED: Incoming array is invalid
|      V[⊂1 1]
|       ∧
      X←V
FILE COMPONENT DAMAGED: Incoming array is invalid
|      X←V
|       ∧
      ⎕NC 'X'
0
      ⍝ An empty level whose length is forged past what a count holds: damaged, never an array longer than its items.
      Value←(1 2)(0⍴⊂3 4)
      Damage '¯16777216 ⎕NREPLACE t (12+⊃⎕NREAD t 323 1 (root+12)) 323'
      V[1] ⋄ ⍴V
 1 2 
2
      V[2]
FILE DAMAGED: Unable to seek in file
|      V[2]
|       ∧
      2⊃V
FILE DAMAGED: Unable to seek in file
|      2⊃V
|       ∧
      X←V
FILE DAMAGED: Unable to seek in file
|      X←V
|       ∧
      Value←(1 2)(3 4)
      ⍝ A node's count that is not its shape's, a root past the end of the file.
      Damage '¯3 ⎕NREPLACE t root 323'
      ⍴V
FILE DAMAGED: Unable to seek in file
|      ⍴V
|      ∧
      Damage '1E6 ⎕NREPLACE t 20 323'
      ≢V
FILE DAMAGED: Unable to read file
|      ≢V
|      ∧
      ⍝ In a simple leaf only the elements selected are read: element 3, a float that is no number, is reported by what reads it.
      Value←1.5 2.5 3.5 4.5
      Damage '(¯1 ¯1 ¯1 ¯1 ¯1 ¯1 ¯1 127) ⎕NREPLACE t (root+24+8×2) 83'
      V[4 1 2] ⋄ ⍴V ⋄ 2⊃V
4.5 1.5 2.5
4
2.5
      V[3]
FILE COMPONENT DAMAGED: Incoming array is invalid
|      V[3]
|       ∧
      V[⍳4]
FILE COMPONENT DAMAGED: Incoming array is invalid
|      V[⍳4]
|       ∧
      V
FILE COMPONENT DAMAGED: Incoming array is invalid
|      V
|       ∧
      ⍝ A store at positions reads and writes only the blocks of the positions: with item 2's leaf running past the file, items are replaced, modified and appended; item 2 stays damaged, and replacing it reports the damage and leaves the old value.
      Value←(1 2)(3 4)(5 6)
      Damage '1E6 ⎕NREPLACE t (⊃⎕NREAD t 323 1 (root+12)) 323'
      V[1]←⊂'new' ⋄ V[3]+←1 ⋄ V,←⊂7 8 ⋄ V[1 3 4] ⋄ ≢V
 new  6 7  7 8 
4
      V[3 4]-←1 ⋄ V[4]×←2 ⋄ V[1 3 4]
 new  5 6  12 14 
      V[2]+←1
FILE COMPONENT DAMAGED: Invalid length in component header
|      V[2]+←1
|          ∧
      V[2]
FILE COMPONENT DAMAGED: Invalid length in component header
|      V[2]
|       ∧
      V[2]←⊂'fix'
FILE COMPONENT DAMAGED: Invalid length in component header
|      V[2]←⊂'fix'
|          ∧
      V[1 3 4]
 new  5 6  12 14 
      ⍝ A slot that names no block: storing there is damaged, storing elsewhere is not.
      Damage '0 ⎕NREPLACE t (root+12) 323'
      V[2]←⊂'x'
FILE DAMAGED: Unable to seek in file
|      V[2]←⊂'x'
|          ∧
      V[1 3]←'a' 'b' ⋄ V[1 3]
ab
      ⍝ A root past the end of the file: no position is found.
      Damage '1E6 ⎕NREPLACE t 20 323'
      V[1]←0
FILE DAMAGED: Unable to read file
|      V[1]←0
|       ∧
      V,←0
FILE DAMAGED: Unable to read file
|      V,←0
|       ∧
      ⍝ In a simple leaf the elements stored (and modified) are read and written without the others: element 3, a float that is no number, is mended by a store over it.
      Value←1.5 2.5 3.5 4.5
      Damage '(¯1 ¯1 ¯1 ¯1 ¯1 ¯1 ¯1 127) ⎕NREPLACE t (root+24+8×2) 83'
      V[1]←0.25 ⋄ V[4 1]
4.5 0.25
      V[1 1 4]+←1 ⋄ V[4 1]
5.5 2.25
      V
FILE COMPONENT DAMAGED: Incoming array is invalid
|      V
|      ∧
      V[3]←9.5 ⋄ V
2.25 2.5 9.5 5.5
      ⍝ A nested matrix whose item [1;2] runs past the file: the items selected are read whole, each as a value, and the damaged one by nothing else.
      Value←2 2⍴((1 2)(3 4))'b' ((⊂'c')(5 6)) (7 8)
      Damage '1E6 ⎕NREPLACE t (⊃⎕NREAD t 323 1 (root+12)) 323'
      V[1;1] ⋄ V[1 2;1] ⋄ ⊃V ⋄ 2⊃⊃V ⋄ ((1 1) 2)⊃V
  1 2  3 4  
  1 2  3 4   c 5 6  
 1 2  3 4 
3 4
3 4
      V[2;1] ⋄ 2⊃⊃V[2;1] ⋄ ((2 1) 2)⊃V ⋄ 1 1⌷V ⋄ V[;1]
 c 5 6  
5 6
5 6
  1 2  3 4  
  1 2  3 4   c 5 6  
      V[;2]
FILE COMPONENT DAMAGED: Invalid length in component header
|      V[;2]
|       ∧
      V[2;1]←⊂'new' ⋄ V[2;2]←0 ⋄ V[2;]
 new  0
      V[1;2]
FILE COMPONENT DAMAGED: Invalid length in component header
|      V[1;2]
|       ∧
      ⍝ Two items that name one block: the value read whole is damaged, and so is a store that would free the block (twice, or while the other item still names it), which leaves the value as it was; a selection, and a store that frees neither, go on.
      Value←(1 2)(3 4)(5 6)
      Damage '(⊃⎕NREAD t 323 1 (root+8)) ⎕NREPLACE t (root+12) 323'
      V
FILE COMPONENT DAMAGED: Damaged component tree
|      V
|      ∧
      V[2 1 3] ⋄ ⍴V
 1 2  1 2  5 6 
3
      V←'new'
FILE COMPONENT DAMAGED: Damaged component tree
|      V←'new'
|       ∧
      V[2 1 3]
 1 2  1 2  5 6 
      V[1]←⊂'x'
FILE COMPONENT DAMAGED: Damaged component tree
|      V[1]←⊂'x'
|          ∧
      V[2]+←1
FILE COMPONENT DAMAGED: Damaged component tree
|      V[2]+←1
|          ∧
      V[1 2]←'a' 'b'
FILE COMPONENT DAMAGED: Damaged component tree
|      V[1 2]←'a' 'b'
|            ∧
      V[2 1 3]
 1 2  1 2  5 6 
      V[3]←⊂'c' ⋄ V,←⊂7 8 ⋄ V[⍳4]
 1 2  1 2 c 7 8 
      ⍝ A root that holds itself is neither freed nor named by the root that replaces it.
      Value←(1 2)(3 4)
      Damage 'root ⎕NREPLACE t (root+8) 323'
      V←0
FILE COMPONENT DAMAGED: Damaged component tree
|      V←0
|       ∧
      V[2]←⊂'x'
FILE COMPONENT DAMAGED: Damaged component tree
|      V[2]←⊂'x'
|          ∧
      V,←0
FILE COMPONENT DAMAGED: Damaged component tree
|      V,←0
|       ∧
      ⍝ Two nodes below the root that name one leaf.
      Value←(⊂1 2)(⊂3 4)
      Damage '(⊃⎕NREAD t 323 1 (8+⊃⎕NREAD t 323 1 (root+8))) ⎕NREPLACE t (8+⊃⎕NREAD t 323 1 (root+12)) 323'
      V
FILE COMPONENT DAMAGED: Damaged component tree
|      V
|      ∧
      V←0
FILE COMPONENT DAMAGED: Damaged component tree
|      V←0
|       ∧
      V[1 2]←0
FILE COMPONENT DAMAGED: Damaged component tree
|      V[1 2]←0
|            ∧
      V[2 1]
  1 2    1 2  
      ⍝ A chain of nodes whose two items are one node: damaged when first met again, never read for ever.
      Value←⊃{⍵ 0}/⍳40
      Damage '_←{0<⊃⎕NREAD t 323 1 ⍵:0 ⋄ c←⊃⎕NREAD t 323 1 (⍵+8) ⋄ c ⎕NREPLACE t (⍵+12) 323 ⋄ ∇ c} root'
      V
FILE COMPONENT DAMAGED: Damaged component tree
|      V
|      ∧
      V←0
FILE COMPONENT DAMAGED: Damaged component tree
|      V←0
|       ∧
      ⍴V
2
