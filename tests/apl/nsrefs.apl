#! -q
      'c.d' ⎕NS ''
      a←⎕NS''
      b←⎕NS''
      ⍝ One namespace, reached by its name, through ## or through #, is itself
      (c≡c.d.##)(c.d.##≡c)(#≡c.##)(c.d.##.##≡#)(c.d.##.d≡c.d)(a≡a.##.a)
1 1 1 1 1 1
      ((c 1)≡(c.d.## 1))((⊂c a)≡⊂c.d.## a)(c≢c.d.##)(c=c.d.##)(c≠c.d.##)
1 1 0 1 0
      ⍝ Different namespaces stay different
      (c≡a)(a≡b)(c≡c.d)(c≡c.d.##.##)((c 1)≡(c.d 1))(c=a)(c≢c.d)
0 0 0 0 0 0 1
      (c a b)⍳c.d.## b
1 3
      (a c.d.##)⍳c a c.d
2 1 3
      (c.d.##∊c a)(a∊c.d.## b)
1 0
      (c a)∊c.d.## b
1 0
      ⍝ A scalar function of an empty array of namespaces ends at once: an empty
      ⍝ result whose prototype holds zeros where the arguments' prototypes hold
      ⍝ namespaces, numbers or characters
      (⍴3÷0⍴⊂a)(⍴3+0⍴a)(⍴a=0⍴a)(⍴3÷2 0⍴a)(⍴(2 0⍴a)≠2 0⍴a)
 0  0  0  2 0  2 0 
      (⊃3÷0⍴a)≡0
1
      (⊃(0⍴a)+0⍴⊂1 2)≡0 0
1
      (⊃(0⍴⊂'ab' 1)=0⍴a)≡(0 0)0
1
      (⊃(0⍴⊂⊂a)×0⍴⊂⊂a 2)≡⊂0 0
1
      1 2+0⍴a
LENGTH ERROR
|      1 2+0⍴a
|         ∧
      -0⍴a
DOMAIN ERROR
|      -0⍴a
|      ∧
