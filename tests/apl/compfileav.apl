#! -q
#in a fresh directory
      ⍝ A file without the Unicode property keeps characters as ⎕AV positions, one byte each, in arrays and in names; they read back as the same characters
      'f'(⎕FCREATE⍠('U' 0))1
      'U'⎕FPROPS 1
0
      v←'zyxwv' (2 3⍴'abcdef') (⊂'⍺⍵') 1 2.5 ('' ⍬)
      v ⎕FAPPEND 1
      v≡⎕FREAD 1 1
1
      ⎕DR⊃⎕FREAD 1 1
80
      'n'⎕NS'' ⋄ n.qwertyuiopas←'⍳⍴' ⋄ 'n.k'⎕NS'' ⋄ n.k.zz←'wide⍵'
      n ⎕FAPPEND 1
      m←⎕FREAD 1 2
      m.⎕NL 2 9
k           
qwertyuiopas
      m.qwertyuiopas,m.k.zz
⍳⍴wide⍵
      ⍝ on disk, one byte per character at its ⎕AV position
      ⎕FUNTIE 1
      'f.vcf'⎕NTIE ¯1
      b←256|⎕NREAD ¯1 83 ¯1 0
      ∨/((⎕AV⍳'zyxwv')-⎕IO)⍷b
1
      ∨/((⎕AV⍳'qwertyuiopas')-⎕IO)⍷b
1
      ⎕NUNTIE ¯1
      ⍝ a character ⎕AV lacks is refused and nothing is written
      'f'⎕FTIE 1
      s←⎕FSIZE 1
      ('a',⎕UCS 10000) ⎕FAPPEND 1
TRANSLATION ERROR: Unicode character ⎕UCS 10000 has no equivalent in Ventro (not in ⎕AVU)
|      ('a',⎕UCS 10000)⎕FAPPEND 1
|                      ∧
      s≡⎕FSIZE 1
1
      ⎕FUNTIE 1
