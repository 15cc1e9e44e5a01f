#! -q
      ⍝ 2020: the completion text at the caret, and the names offered for it.
      alpha←1 ⋄ alpine←2 ⋄ ns←⎕NS'' ⋄ ns.beta←3 ⋄ ns.bet←4
      1(2020⌶)'x←al'
al
      1(2020⌶)'abc.de'
abc.de
      1(2020⌶)'1+⎕IO'
⎕IO
      1(2020⌶)')LOAD myw'
myw
      1(2020⌶)'  )ed \fo'
fo
      1(2020⌶)']box.on'
box.on
      1(2020⌶)(3 257 'abcdef')

      2020⌶'x←al'
2   alpha  alpine  
      2020⌶'ns.be'
2   bet  beta  
      ⍝ A qualified name leads through every part that holds a namespace,
      ⍝ from the root or from the current space; a part that is no space
      ⍝ leaves the rest as the word.
      ns.sub←⎕NS'' ⋄ ns.sub.fox←5 ⋄ ns.sub.inner←⎕NS'' ⋄ ns.sub.inner.fy←6
      2020⌶'ns.sub.fo'
2   fox  
      2020⌶'#.ns.sub.fo'
2   fox  
      2020⌶'x←1+ns.sub.inner.f'
1   fy  
      2020⌶'{ns.sub.inner.f'
1   fy  
      2020⌶'#.ns.b'
1   bet  beta  
      2020⌶'ns.beta.x'
6   
      ⍝ The expression before the caret is cut out first: a bracket after a
      ⍝ full stop continues the name, another starts afresh, ## steps back.
      1(2020⌶)'x←ns.(be'
ns.be
      2020⌶'x←ns.(be'
2   bet  beta  
      1(2020⌶)'f (ab'
ab
      1(2020⌶)'a.b.##.c'
a.c
      1(2020⌶)'(a]b'
b
      2020⌶(4 257 'alphz')
0   
      2(2020⌶)'al'
2   alpha  alpine  
      ⍴2020⌶''
2
      2020⌶(7 257 'abc')
DOMAIN ERROR
|      2020⌶(7 257 'abc')
|          ∧
      2020⌶(1 2)
DOMAIN ERROR
|      2020⌶(1 2)
|          ∧
      2020⌶2 2⍴'ab'
RANK ERROR
|      2020⌶2 2⍴'ab'
|          ∧
      4(2020⌶)'al'
DOMAIN ERROR
|      4(2020⌶)'al'
|       ∧
      (1 2)(2020⌶)'al'
RANK ERROR
|      (1 2)(2020⌶)'al'
|           ∧
      2020⌶,⊂'al'
2   alpha  alpine  
      2020⌶(1 2 'al' 3)
LENGTH ERROR
|      2020⌶(1 2 'al' 3)
|          ∧
      ⍝ 2031: the system variables by where they are kept.
      ≢2031⌶4
3
      ∨/¨(⊂⊂'⎕IO')∊¨2031⌶4
0 0 1
