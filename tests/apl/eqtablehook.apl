#! -q
      ⍝ 9002: the equality table by row numbers from 41 rows and 41 columns on, the direct kernel below.
      ⎕RL←7 ⋄ a←50 3⍴?150⍴3 ⋄ w←⍉a[?50⍴50;]
      (a(9002⌶)w)≡a∧.=w
1
      (a(9002⌶)w)≡a(9001⌶)w
1
      ⎕IO←0
      (a(9002⌶)w)≡a∧.=w
1
      ⎕IO←1
      (a(9002⌶)w)≡a∧.=w
1
      b←60 4⍴?240⍴2 ⋄ v←⍉b[?45⍴60;]
      (b(9002⌶)v)≡b∧.=v
1
      (b(9002⌶)⍉b)≡b∧.=⍉b
1
      f←50 2⍴0.5 1.5 2.5 ⋄ (f(9002⌶)⍉f)≡f∧.=⍉f
1
      n←50 2⍴'ab' 'c' 1 ⋄ (n(9002⌶)⍉n)≡n∧.≡⍉n
1
      c←5 10 3⍴?150⍴3 ⋄ x←3 6 7⍴?126⍴3
      (c(9002⌶)x)≡c∧.=x
1
      ⍴c(9002⌶)x
5 10 6 7
      s←40 3⍴?120⍴3
      (s(9002⌶)⍉s)≡s∧.=⍉s
1
      (s(9002⌶)⍉50 3⍴0.5)
VALUE ERROR: No result was provided when the context expected one
|      (s(9002⌶)⍉50 3⍴0.5)
|        ∧
      a(9002⌶)3 5⍴1
      (9002⌶)a
SYNTAX ERROR
|      (9002⌶)a
|      ∧
      (5⍴1)(9002⌶)5
LENGTH ERROR
|      (5⍴1)(9002⌶)5
|           ∧
      ⍝ An empty inner axis: every row equals every column.
      (3 0⍴'a')(9001⌶)0 5⍴'a'
1 1 1 1 1
1 1 1 1 1
1 1 1 1 1
      ((60 0⍴'a')(9002⌶)0 50⍴'a')≡60 50⍴1
1
