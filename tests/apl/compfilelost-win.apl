#! -q
#in a fresh directory
      ⍝ 3321 counts a file changed under its tie by another process as lost: moved away, or moved away
      ⍝ and its name given to a copy, for all ties (0) or for its own.
      'b'⎕FCREATE 1 ⋄ 'c'⎕FCREATE 2 ⋄ 'd'⎕FCREATE 3
      {}⎕SH'move b.vcf e.vcf'
      (3321⌶0) (3321⌶1) (3321⌶2)
1 1 0
      {}⎕SH'ren c.vcf c0.vcf && copy c0.vcf c.vcf'
      (3321⌶0) (3321⌶2) (3321⌶3)
2 1 0
      ⎕FUNTIE ⎕FNUMS
