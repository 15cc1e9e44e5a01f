#! -q
#in a fresh directory
      ⍝ Files whose first bytes are a component file's header of a user's kind.
      put←{t←⍺ ⎕NCREATE 0 ⋄ r←⍵ ⎕NAPPEND t 83 ⋄ ⎕NUNTIE t}
      r←'large.vcf' put ¯86 9,62⍴0
      r←'small.vcf' put ¯86 1,42⍴0
      r←'plain' put ¯86 12,62⍴0
      r←'short.vcf' put ¯86 9,40⍴0
      r←'shorter.vcf' put ¯86 1,41⍴0
      r←'extvar.vcf' put ¯86 2,62⍴0
      r←'nascent.vcf' put ¯86 21,62⍴0
      r←'magic.vcf' put 85 9,62⍴0
      r←'notes.txt' put ⎕UCS 'some text'
      {⍵[⍋⍵;]}⎕FLIB ''
large.vcf
plain.   
small.vcf
      ⍝ Names under a directory keep it; one of text files only lists nothing.
      r←3 ⎕MKDIR 'sub/text'
      r←'sub/x.vcf' put ¯86 1,42⍴0
      r←'sub/text/a.txt' put 1 2 3
      (⊂,⎕FLIB 'sub')∊'sub/x.vcf' 'sub\x.vcf'
1
      (⊂,⎕FLIB 'sub/')∊'sub/x.vcf' 'sub\x.vcf'
1
      ⍴⎕FLIB 'sub/text'
0 0
      ⍴⎕FLIB 'missing'
0 0
      ⍴⎕FLIB ,'.'
3 11
      ⍝ The argument: characters, at most a vector, under 260 of them.
      ⎕FLIB 5
DOMAIN ERROR: Invalid filename
|      ⎕FLIB 5
|      ∧
      ⎕FLIB 2 2⍴'ab'
RANK ERROR: Invalid filename
|      ⎕FLIB 2 2⍴'ab'
|      ∧
      ⎕FLIB 260⍴'a'
LIMIT ERROR: Invalid filename
|      ⎕FLIB 260⍴'a'
|      ∧
      ⍴⎕FLIB 259⍴'a/'
0 0
