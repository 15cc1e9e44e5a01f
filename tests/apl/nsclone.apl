#! -q
      ⍝ ⍺ ⎕NS ns: a new name takes a clone of ns, parts before it made as needed
      ns←⎕NS '' ⋄ 'ns.sub' ⎕NS '' ⋄ ns.x←1 ⋄ ns.sub.y←2 ⋄ ns.⎕IO←0
      ns.f←{⍵+x} ⋄ ns.⎕FX 'r←g w' 'r←x×w'
g
      'a' ⎕NS ns
      a.x a.sub.y a.⎕IO
1 2 0
      (a.f 10),a.g 10
11 10
      ⍝ the clone is a namespace of its own; its children go under it
      ns.x←5 ⋄ a.x←7
      a.x ns.x a.sub.##.x ns.sub.##.x
7 5 7 5
      (a.f 10),(ns.f 10),a.g 2
17 15 14
      a.sub.y←'own' ⋄ ns.sub.y
2
      ⎕NC 'a'
9
      r←'p.q' ⎕NS ns ⋄ r
#.p.q
      p.q.x p.q.sub.y
5 2
      'p.q.##' ⎕NS ns
      p.x p.q.x
5 5
      ⍝ an existing namespace takes every name of the clone and its system variables
      n2←⎕NS '' ⋄ n2.z←3 ⋄ n2.x←8 ⋄ 'n2.inner' ⎕NS '' ⋄ n2.inner.w←4
      r←'a' ⎕NS n2 ⋄ r
#.a
      a.z a.x a.⎕IO a.inner.w a.sub.y
3 8 1 4  own 
      a.inner.##.z
3
      n2.inner.w←0 ⋄ a.inner.w
4
      a.⎕NL 2 3 9
f    
g    
inner
sub  
x    
z    
      ⍝ a clone of a namespace bound to another name
      'm' ⎕NS a.sub
      m.y
own
      ⍝ what cannot take the clone
      v←1 ⋄ 'v' ⎕NS ns
DOMAIN ERROR
|      v←1 ⋄ 'v'⎕NS ns
|               ∧
      'a.x' ⎕NS ns
DOMAIN ERROR
|      'a.x'⎕NS ns
|           ∧
      'new' ⎕NS #
DOMAIN ERROR
|      'new'⎕NS #
|           ∧
      ⎕NC 'new'
0
      3 ⎕NS ns
DOMAIN ERROR
|      3 ⎕NS ns
|        ∧
      ⎕NL 2 9
a 
m 
n2
ns
p 
r 
v 
