#! -q
      'ns'⎕NS ''
      none←ns.⎕DF 'x'
      v←1
      ⎕FX 'r←f y' 'r←y'
f
      ⍝ ⎕CS: the result is the full name of the namespace left
      ⎕CS '##'
      )ns
#
      r←⎕CS 'ns'
      r
#
      )ns
#.ns
      r←⎕CS '#'
      r
#.ns
      ⎕CS 'nosuch'
VALUE ERROR
|      ⎕CS'nosuch'
|      ∧
      ⎕CS 'ns.nosuch'
VALUE ERROR
|      ⎕CS'ns.nosuch'
|      ∧
      ⎕CS 'v'
VALUE ERROR
|      ⎕CS'v'
|      ∧
      ⎕CS 'f'
VALUE ERROR
|      ⎕CS'f'
|      ∧
      ⎕CS 1 2
DOMAIN ERROR
|      ⎕CS 1 2
|      ∧
      ⎕CS none
DOMAIN ERROR
|      ⎕CS none
|      ∧
      ⎕CS ns
      )ns
#.ns
      ⎕CS ''
      )ns
#.ns
      ⎕CS '#'
      (,'v')⎕CS 'ns'
DOMAIN ERROR
|      (,'v')⎕CS'ns'
|            ∧
      )ns
#
      ⎕CS '⎕SE'
      ⎕THIS
⎕SE
      ⎕CS '#'
      ⍝ An unnamed namespace shows in its full name as [Namespace]
      ⎕CS ⎕NS ''
      )ns
#.[Namespace]
      r←⎕CS '#'
      r
#.[Namespace]
      ⍝ In a function, its local names move along with it and get their outer values back on return
      y←7 ⋄ ns.y←8 ⋄ z←70 ⋄ ns.z←80
      ⎕FX 'k;y;⎕IO' 'y←1 ⋄ ⎕IO←0 ⋄ ⎕CS ''ns'' ⋄ ⎕←y ⋄ y←2' '⎕←y #.y ⎕IO #.⎕IO z'
k
      k
1
2 7 0 1 80
      )ns
#.ns
      y ⎕IO #.y #.⎕IO
8 1 7 1
      ⎕CS '#'
      ⍝ Listed names stay the caller's, reached from the new space until the return
      ⎕FX 'r←m' '(,''z'')⎕CS ''ns'' ⋄ r←z y'
m
      m
70 8
      )ns
#.ns
      z
80
      ⎕CS '#'
      (,'z')⎕CS 'ns'
DOMAIN ERROR
|      (,'z')⎕CS'ns'
|            ∧
      {⎕CS 'ns'}0
NONCE ERROR
|      {⎕CS'ns'}0
|       ∧
      ⎕FX 'r←m2' 'r←⍎''⎕CS ''''ns'''''''
m2
      m2
#
      )ns
#.ns
      ⎕CS '#'
      ⍝ A name localised twice gets its outer value back once
      x←5 ⋄ ns.x←6
      ⎕FX 'dup;x;x' 'x←1 ⋄ ⎕CS ''ns'' ⋄ ⎕←x #.x'
dup
      dup
1 5
      x #.x
6 5
      ⎕CS '#'
      ⍝ An error after ⎕CS leaves the session in the function's new space
      ⎕FX 's' '⎕CS ''ns'' ⋄ ÷0'
s
      s
DOMAIN ERROR: Divide by zero
s[1] ⎕CS'ns' ⋄ ÷0
|               ∧
      x
6
      ⎕FX 'r←m3' 'r←⍎''(,''''z'''')⎕CS ''''ns'''''''
m3
      m3
⍎DOMAIN ERROR
|      (,'z')⎕CS'ns'
|            ∧
