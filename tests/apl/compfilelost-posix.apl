#! -q
#in a fresh directory
      ⍝ 3321 counts a file changed under its tie by another process as lost: deleted,
      ⍝ moved away and replaced by a copy, for all ties (0) or for its own.
      'a'⎕FCREATE 1 ⋄ 'b'⎕FCREATE 2 ⋄ 'c'⎕FCREATE 3
      ⎕SH'rm a.vcf'
      (3321⌶0) (3321⌶1) (3321⌶2)
1 1 0
      ⎕SH'mv b.vcf d.vcf'
      (3321⌶0) (3321⌶2)
2 1
      ⎕SH'cp c.vcf e.vcf && mv e.vcf c.vcf'
      (3321⌶0) (3321⌶3)
3 1
      ⍝ a file renamed through its tie is not lost
      'f'⎕FCREATE 4 ⋄ 'g'⎕FRENAME 4 ⋄ ⎕←3321⌶4
0
