#! -q
#in a fresh directory
      ⍝ A variable tied to a file of its own: the value lives in the file, and every assignment goes there.
      'v' ⎕XT 'V'
      ⎕XT 'V'
v.VXV
      ⎕NC 'V'
2
      ⍝ Tied but never assigned: no value.
      V
VALUE ERROR
|      V
|      ∧
      ⍝ Values of every kind come back as they were stored, nested levels included.
      ⎕FX 'r←Same w' 'V←w' 'r←(w≡V)∧(⎕DR w)≡⎕DR V'
Same
      Same¨ (0 1 0 1)(¯5 7 300)(70000 ¯70000)(2.5 ¯1E300)(3J4 0J1)'abc' 'x' 42
1 1 1 1 1 1 1 1
      Same¨ (2 3⍴⍳6)(0⍴0)(0 3⍴'')(1 1 1 1⍴7)((⍳3)'ab')(2 2⍴(1 2)'c' (⊂'d') 4)(⊂⊂⊂1 2)
1 1 1 1 1 1 1
      Same¨ (0⍴⊂'abc')(0⍴⊂1 2)((0⍴⊂1 2)(⍳0))
1 1 1
      ⍝ 128-bit decimals too.
      ⎕FR←1287 ⋄ Same¨ (1.5 2.25 1E100)((⍳3)(0.1 0.2)) ⋄ ⎕FR←645
1 1
      ⍝ The prototype of an empty nested value is kept.
      V←0⍴⊂'abc'
      ⊃V
   
      ⍝ A simple value is one leaf block (its first word the positive payload length), named by the header's index root.
      t←'v.VXV' ⎕NTIE 0
      V←⍳100
      root←⊃⎕NREAD t 323 1 20
      0<⎕NREAD t 323 1 root
1
      ⍝ A leaf's array is in 4-byte units: its count (header, shape and data units), kind word and shape, then the data, characters as their ⎕AV positions.
      ⎕NREAD t 323 3 (root+12)
29 543 100
      V←'abc'
      root←⊃⎕NREAD t 323 1 20
      (⎕NREAD t 323 3 (root+12)),(⎕NREAD t 83 3 (root+24))≡¯1+⎕AV⍳'abc'
5 31 3 1
      V←2 2⍴0.5
      root←⊃⎕NREAD t 323 1 20
      (⎕NREAD t 323 4 (root+12)),⎕NREAD t 645 4 (root+28)
13 1327 2 2 0.5 0.5 0.5 0.5
      ⍝ A two-item nested vector: a node of minus its item count, its rank, a slot per item and its shape; each item a leaf.
      V←(⍳3)'ab'
      root←⊃⎕NREAD t 323 1 20
      (⎕NREAD t 323 2 root),⎕NREAD t 323 1 (root+16)
¯2 1 2
      0<⊃¨⎕NREAD¨(⊂t 323 1),¨⎕NREAD t 323 2 (root+8)
1 1
      ⍝ An empty nested level still has its one slot.
      V←0⍴⊂1 2
      ⎕NREAD t 323 2,⊃⎕NREAD t 323 1 20
¯1 1
      ⍝ A new value frees every block of the old tree: the same value written again after a small one takes no more room.
      V←1000⍴⊂'abc' (⍳5)
      s←⎕NSIZE t
      V←7
      V←1000⍴⊂'abc' (⍳5)
      s=⎕NSIZE t
1
      ⎕NUNTIE t
      ⍝ Indexed, selective, modified and strand assignments store through to the file.
      V←⍳5
      V[2]←99 ⋄ V
1 99 3 4 5
      V+←1 ⋄ V
2 100 4 5 6
      V,←⊂'ab' ⋄ V
2 100 4 5 6  ab 
      (2⊃V)←'x' ⋄ V
2 x 4 5 6  ab 
      (3↑V)←7 ⋄ V
7 7 7 5 6  ab 
      ((⊃⌽V)[1])←'Q' ⋄ V
7 7 7 5 6  Qb 
      'w' ⎕XT 'W'
      (V W)←'one' (2 2⍴⍳4)
      V W
 one  1 2 
|      3 4 
      ⍝ Errors leave the stored value as it was: a namespace, a character the file's character set lacks, a bad index.
      V←⎕NS ''
DOMAIN ERROR: External variables do not support namespaces
|      V←⎕NS''
|       ∧
      V←1 (⎕NS '')
DOMAIN ERROR: External variables do not support namespaces
|      V←1(⎕NS'')
|       ∧
      V←'⍝★'
TRANSLATION ERROR: Unicode character ⎕UCS 9733 has no equivalent in Ventro (not in ⎕AVU)
|      V←'⍝★'
|       ∧
      V[9]←1
INDEX ERROR
|      V[9]←1
|       ∧
      V
one
      ⍝ The file stays when the name goes, and holds the value for the next tie.
      ⎕EX¨'V' 'W'
      'v' ⎕XT 'X'
      X
one
      'w' ⎕XT 'W'
      W
1 2
3 4
      ⍝ ⎕XT tells the file of an external variable only.
      ⎕XT¨ 'X' 'W'
 v.VXV  w.VXV 
      Y←1 ⋄ ⍴⎕XT 'Y'
0
      ⍝ Tying a variable replaces its value with the file's.
      'v' ⎕XT 'Y'
FILE TIED: File already tied
|      'v'⎕XT'Y'
|         ∧
      Y
1
      ⍝ The files are the system's: no user tie number, no name in ⎕FNAMES, ⎕FTIE refuses them; one file is one variable's.
      ⎕FNUMS

      ⍴⎕FNAMES
0 0
      'v.VXV' ⎕FTIE 0
FILE NAME ERROR: Not a component file (bad magic number)
|      'v.VXV'⎕FTIE 0
|             ∧
      'w' ⎕XT 'Z'
FILE TIED: File already tied
|      'w'⎕XT'Z'
|         ∧
      ⍝ An ordinary component file is not an external variable's.
      'q' ⎕FCREATE 1
      'q.vcf' ⎕XT 'Q'
FILE NAME ERROR: Not a component file (bad magic number)
|      'q.vcf'⎕XT'Q'
|             ∧
      ⎕FUNTIE 1
      ⍝ No file name: a temporary file, never seen by name and gone with the variable.
      '' ⎕XT 'T'
      T←'temporary' (⍳3)
      T
 temporary  1 2 3 
      ⍴⎕XT 'T'
0
      ⍝ A file of kind 6 is tied shared: two variables on it see each other's values.
      ⎕EX¨'X' 'Y'
      t←'v.VXV' ⎕NTIE 0
      6 ⎕NREPLACE t 1 83
      ⎕NUNTIE t
      'v' ⎕XT 'A'
      'v' ⎕XT 'B'
      A
one
      B←⍳3
      A
1 2 3
      ⍝ ⎕FHOLD takes an external variable by its name: every character of a simple argument is a name, a nested item a whole name.
      ⎕FHOLD ⊂'A'
      ⎕FHOLD 'AB'
      ⎕←⎕FHOLD 'B' 'A'
BA
      f←'f' ⎕FCREATE 0
      ⎕FHOLD f (⊂'A')
      ⎕FHOLD ⍬
      ⍝ A name that is not an external variable's: FILE TIE ERROR; one that names nothing: DOMAIN ERROR.
      Y←1 ⋄ ⎕FHOLD 'Y'
FILE TIE ERROR
|      Y←1 ⋄ ⎕FHOLD'Y'
|            ∧
      ⎕FHOLD 'C'
FILE TIE ERROR
|      ⎕FHOLD'C'
|      ∧
      ⎕FHOLD ⊂'nope.x'
DOMAIN ERROR
|      ⎕FHOLD⊂'nope.x'
|      ∧
      ⎕FUNTIE f
      ⍝ Clearing the workspace unties the files.
      )clear
clear ws
      'w' ⎕XT 'W'
      W
1 2
3 4
      ⍝ A saved workspace keeps its external variables: loaded or copied, each is tied to its file again when first used.
      'kept' ⎕XT 'K' ⋄ K←1 2 (3 4)
      'tmp' ⎕NS '' ⋄ {}tmp.⎕FX 'r←f' 'r←#.K'
      )save xtws
xtws.vws saved TIME
      )clear
clear ws
      ⍝ a fresh tie in the new workspace does not stand in for the loaded one's
      'other' ⎕XT 'O' ⋄ O←'other'
      )load xtws
DIR/xtws.vws saved TIME
      ⎕XT 'K'
kept.VXV
      K≡1 2 (3 4)
1
      tmp.f≡K
1
      K,←⊂'more'
      )clear
clear ws
      'kept' ⎕XT 'Z'
      Z≡1 2 (3 4) 'more'
1
      ⎕EX 'Z'
      )copy xtws K
DIR/xtws.vws saved TIME
      ⎕XT 'K'
kept.VXV
      K≡1 2 (3 4) 'more'
1
      K←'copied'
      ⎕EX 'K'
      'kept' ⎕XT 'Z'
      Z
copied
      ⍝ a temporary file goes with its tie: the loaded variable has no file and no value
      ⎕EX 'Z'
      '' ⎕XT 'T' ⋄ T←1
      )save xtws2
xtws2.vws saved TIME
      )load xtws2
DIR/xtws2.vws saved TIME
      ⍴⎕XT 'T'
0
      T
VALUE ERROR
|      T
|      ∧
