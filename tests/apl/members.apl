#! -q
      )ns a
#.a
      )ns b
#.b
      a.v←1 ⋄ b.v←2 ⋄ x←a b
      x[1].v
1
      x[2 1].v
2 1
      (x[1 2]).v
1 2
      m←2 2⍴x
      m[2;2].v
2
      m[1;].v
1 2
      a.w←x
      a.w[2].v
2
      a.w[1].w[2].v
2
      x[1].x←x ⋄ x[1].x[2].v
2
      i←2 ⋄ x[i].v×10
20
      x[1].(v+1)
2
      x[3].v
INDEX ERROR
|      x[3].v
|       ∧
      x[1;].v
RANK ERROR
|      x[1;].v
|       ∧
      n←5
      n[1].v
RANK ERROR
|      n[1].v
|       ∧
      x[2].v←9 ⋄ b.v
9
      x[2].v+←1 ⋄ b.v
10
      x[1 2].v←0
      (a b).v←7 8
      a.v b.v
7 8
      x.v←5
      x.v
5 5
      r←x.v←3 4
      r
3 4
      (2 2⍴x).v←2 2⍴10 20 30 40
      x.v
30 40
      (2 2⍴x).v←1 2 3 4
RANK ERROR
|      (2 2⍴x).v←1 2 3 4
|               ∧
      x.v←1 2 3
LENGTH ERROR
|      x.v←1 2 3
|         ∧
      x.v
30 40
      a.g←- ⋄ x.g←1
SYNTAX ERROR: Can't change nameclass on assignment
|      a.g←- ⋄ x.g←1
|                 ∧
      b.g
VALUE ERROR: Undefined name: g
|      b.g
|        ∧
      a.g 1
¯1
      x.⎕IO←0
NONCE ERROR
|      x.⎕IO←0
|        ∧
      (0⍴x).v←1
      x.v
30 40
      a.u←b ⋄ b.u←a ⋄ x.u.v←10 20 ⋄ x.v
20 10
      3 4{⍵.v←⍺}x
      x.v
3 4
      {⍵.v}a
3
      {⍵[2].v}x
4
      {⍵.v+⍺.v}/x
7
      a.f←{⍵+1} ⋄ {⍵.f 1}a
2
      a.f 2
3
      {⍺.v}x
VALUE ERROR
|      {⍺.v}x
|       ∧
      {∇.v}a
SYNTAX ERROR
|      {∇.v}a
|       ∧
      v←0
      {⍵.(v×10)}¨a b
30 40
      {⍵.(v×10)}¨b a
40 30
      v
0
      ⍝ a niladic function named through its namespace is called there, where its name stands
      ns←⎕NS '' ⋄ ns.base←40
      ns.⎕FX 'r←two' 'r←base+2'
two
      ns.⎕FX 'touch' 'base←0'
touch
      ns.⎕FX 'r←inc x' 'r←x+base'
inc
      ns.two
42
      ns.two+1
43
      ns.inc ns.two
82
      ns.two ns.two
42 42
      ns.(two×2)
84
      t←ns.two ⋄ t
42
      ns.touch
      ns.base ns.two
0 2
      ⍝ a niladic function named through an array of namespaces runs in each of them
      n1←⎕NS⍬ ⋄ n2←⎕NS⍬
      n1.⎕FX'r←nf' 'r←42' ⋄ n2.⎕FX'r←nf' 'r←7'
nf
nf
      (n1 n2).nf
42 7
      1+(n1 n2).nf
43 8
      (2 1⍴n1 n2).nf
42
 7
      n1.⎕FX'r←nf' 'r←⎕THIS' ⋄ ((n1 n2).nf)≡n1 7
nf
1
      ⍝ one that gives no value: VALUE ERROR after the ones before it have run
      n2.⎕FX'nf' '⎕←''ran'''
nf
      (n1 n2).nf
ran
VALUE ERROR
|      (n1 n2).nf
|      ∧
