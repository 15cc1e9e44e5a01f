#! -q
#in a fresh directory
      ⍝ Files whose header the engine reads as that of a user's kind.
      put←{t←⍺ ⎕NCREATE 0 ⋄ r←⍵ ⎕NAPPEND t 83 ⋄ ⎕NUNTIE t}
      large←¯86 9 0 0 0 0 ¯128 0,64⍴0
      small←¯86 1 0 0 1 0 0 0,44⍴0
      r←'large.vcf' put large
      r←'small.vcf' put small
      r←'plain' put large
      r←'short.vcf' put ¯1↓large
      r←'shorter.vcf' put ¯1↓small
      r←'noorder.vcf' put 0@7⊢large
      r←'extvar.vcf' put 2@2⊢large
      r←'nascent.vcf' put 21@2⊢large
      r←'magic.vcf' put 85@1⊢large
      ⎕FUNTIE 'made' ⎕FCREATE 0
      r←'notes.txt' put ⎕UCS 'some text'
      {⍵[⍋⍵;]}⎕FLIB ''
large.vcf
made.vcf 
plain.   
small.vcf
      ⍝ Names under a directory keep it; one of text files only lists nothing.
      r←3 ⎕MKDIR 'sub/text'
      r←'sub/x.vcf' put small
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
4 11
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
