#! -q
      ⍝ Without a left argument ⎕NS makes an unnamed namespace and returns its reference
      r←⎕NS ''
      r.x←5
      r.x
5
      ⍴⎕NS ''

      ≡⎕NS ''
0
      ⍝ With one, every part of the name is made as needed; the full name comes back only when used
      'a.b.c'⎕NS ''
      a.b.c.v←1
      a.b.c.v
1
      z←'ns'⎕NS ''
      z
#.ns
      z←'ns'⎕NS ''
      z
#.ns
      a.b.(q←'c.d'⎕NS '')
#.a.b.c.d
      a.b.q
#.a.b.c.d
      '#.a.b'⎕NS ''
      '##.up'⎕NS ''
      ⍝ A variable is replaced by a namespace; a function is not
      w←10
      'w'⎕NS ''
      w.k←3
      w.k
3
      ⎕FX 'r←fn y' 'r←y+x'
fn
      'fn.z'⎕NS ''
DOMAIN ERROR
|      'fn.z'⎕NS''
|            ∧
      'fn'⎕NS ''
DOMAIN ERROR
|      'fn'⎕NS''
|          ∧
      ⍝ The listed names are copied into the namespace
      x←1
      'n2'⎕NS (,'x') (,'fn')
      n2.fn 3
4
      n2.x←10
      n2.fn 3
13
      fn 3
4
      x
1
      'n3'⎕NS 2 2⍴'x fn'
      n3.x
1
      'n3'⎕NS ⊂'a.b.c.v'
      n3.v
1
      ⍝ A name's class must allow the copy
      'n4.x'⎕NS ''
      'n4'⎕NS ,⊂'x'
      n4.x
1
      'n4'⎕NS ,⊂'fn'
      n4.fn 2
3
      'n8'⎕NS ''
      n8.fn←7
      'n8'⎕NS ,⊂'fn'
DOMAIN ERROR
|      'n8'⎕NS,⊂'fn'
|          ∧
      'n5'⎕NS ,⊂'nosuch'
VALUE ERROR
|      'n5'⎕NS,⊂'nosuch'
|          ∧
      'n5'⎕NS ,⊂'no.such'
DOMAIN ERROR
|      'n5'⎕NS,⊂'no.such'
|          ∧
      'n5'⎕NS ,⊂'a.b'
      n5.b.c.v,n5.b≡a.b
1 0
      'n5'⎕NS 2 2 2⍴'x'
RANK ERROR
|      'n5'⎕NS 2 2 2⍴'x'
|          ∧
      'n5'⎕NS 1 2
DOMAIN ERROR
|      'n5'⎕NS 1 2
|          ∧
      'n5'⎕NS ,⊂'x..y'
DOMAIN ERROR
|      'n5'⎕NS,⊂'x..y'
|          ∧
      'n5'⎕NS ,⊂'1x'
DOMAIN ERROR
|      'n5'⎕NS,⊂'1x'
|          ∧
      ⎕NS 4096⍴⊂,'x'
LIMIT ERROR
|      ⎕NS 4096⍴⊂,'x'
|      ∧
      ≢n6←⎕NS 4095⍴⊂,'x'
1
      n6.x
1
      ⍝ A label becomes a variable
      ⎕FX 'r←lab' 'L:r←''t''⎕NS ,⊂''L'''
lab
      lab
#.t
      t.L
1
      t.L←5
      t.L
5
      ⍝ Namespaces themselves: ⎕NS of one clones it; the root and constants are refused
      r2←⎕NS r
      r2.x,r2≡r
5 0
      ⎕NS #
DOMAIN ERROR
|      ⎕NS #
|      ∧
      'n7'⎕NS ⊂'r'
      n7.r.x,n7.r≡r
5 0
      ⍝ ⎕DF sets the display form of the namespace it runs in; its result is the one before
      'ns'⎕NS ''
      none←ns.⎕DF 'hi'
      r←ns.⎕DF 'ho'
      r
hi
      r←ns.⎕DF none
      r
ho
      none≡ns.⎕DF 'x'
1
      ⎕DF 1
DOMAIN ERROR
|      ⎕DF 1
|      ∧
      ⎕DF 2 2⍴'ab'
      1 ⎕DF 'x'
NONCE ERROR
|      1 ⎕DF'x'
|        ∧
      ⍝ ⎕EXPORT: one code for all the names or one each; the codes read back
      ⎕FX 'r←f y' 'r←y'
f
      ⎕FX 'r←g y' 'r←y'
g
      g2←{⍵+1}
      v←1
      0 ⎕EXPORT 'f' 'g2'
      ⎕EXPORT 'f' 'g2'
0 0
      1 ⎕EXPORT 'f' 'g2'
      ⎕EXPORT 'f' 'g2'
1 1
      0 ⎕EXPORT ,⊂'f'
      ⎕EXPORT 'f' 'g' 'g2' 'v' 'nosuch'
0 1 1 0 0
      r←2 3 ⎕EXPORT 2 1⍴'fg'
      r
2 3
      5 ⎕EXPORT 'g2'
      ⎕EXPORT 'g2'
1
      1 2 3 ⎕EXPORT 'f' 'g2'
LENGTH ERROR
|      1 2 3 ⎕EXPORT'f' 'g2'
|            ∧
      (2 2⍴1)⎕EXPORT 'f' 'g2'
RANK ERROR
|      (2 2⍴1)⎕EXPORT'f' 'g2'
|             ∧
      'ab' ⎕EXPORT 'f' 'g2'
DOMAIN ERROR
|      'ab'⎕EXPORT'f' 'g2'
|          ∧
      ⎕EXPORT 4096⍴⊂,'f'
LIMIT ERROR
|      ⎕EXPORT 4096⍴⊂,'f'
|      ∧
      ∧/2=⎕EXPORT 4095⍴⊂,'f'
1
