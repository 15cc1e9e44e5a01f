#! -q
      ⍝ ⎕OR of a namespace is a self-contained copy: its own children are copied,
      ⍝ references to namespaces outside it stay shared
      'ns'⎕NS''
      ns.x←1 2 3
      )ns ns.child
#.ns.child
      ns.child.y←'abc'
      'out'⎕NS''
      ns.r←out
      ns.c←ns.child
      ns.v←ns.child out (⊂ns.child)
      ns.f←{⍵+x}
      ns.⎕FX 'r←g w' 'r←x+w'
g
      c←⎕OR 'ns'
      c.x
1 2 3
      c.child.y
abc
      c.r≡out
1
      c.child≡ns.child
0
      c.c≡c.child
1
      (c.v[1]≡c.child),(c.v[2]≡out),(⊃c.v[3])≡c.child
1 1 1
      c.##≡#
1
      c≡ns
0
      ⍝ the copy's functions use the copy's names
      ns.x←100
      (c.f 10),c.g 1
11 12 13 2 3 4
      (ns.f 10),ns.g 1
110 101
      c.child.y←'changed'
      ns.child.y
abc
      ⍝ references back to the namespace copied, from itself or from inside, lead to the copy
      ns.me←ns ⋄ ns.child.up←ns
      c←⎕OR 'ns'
      (c.me≡c),(c.child.up≡c),c.me≡ns
1 1 0
      ns.⎕EX 'me' ⋄ ns.child.⎕EX 'up'
      ⍝ a reference or a qualified name gives the same
      (⎕OR ns).x
100
      (⎕OR 'ns.child').y
abc
      (⎕OR 'ns.child')≡ns.child
0
      ⍝ the source keeps every name, in order
      ns.⎕NL 2 3 9
c    
child
f    
g    
r    
v    
x    
      ns.(⍎¨'x' 'r' 'c')≡ns.(x r c)
1
      ⍝ '#' and an outside namespace that cannot be copied
      ⎕OR '#'
DOMAIN ERROR: Use of # is inappropriate
|      ⎕OR'#'
|      ∧
      ⎕OR #
DOMAIN ERROR: Use of # is inappropriate
|      ⎕OR #
|      ∧
      ⎕DMX.Message
Use of # is inappropriate
      ⍝ a namespace holding an unsettled future is not self contained
      ⎕FX 'r←waitfor x' 'r←⎕TGET x'
waitfor
      ns.w←703⌶'waitfor' 7
      ⎕OR 'ns'
DOMAIN ERROR: Namespace is not self contained
|      ⎕OR'ns'
|      ∧
      ⎕DMX.Message
Namespace is not self contained
      ⎕TPUT 7
      ns.w
7
      ns.⎕EX 'w'
      ns.x
100
      ⍝ ⎕NS of a namespace makes an unnamed clone under the current namespace
      t←⎕NS ns
      t.x
100
      t.child.y
abc
      (t≡ns),(t.child≡ns.child),t.##≡#
0 0 1
      ⍝ ⎕NS of a name holding a namespace copies it whole into the new one
      u←⎕NS 'ns'
      u.ns.x
100
      (u.ns≡ns),(u.ns.##≡u),u.ns.r≡out
0 1 1
