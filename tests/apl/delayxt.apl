#! -q
      ⍝ ⎕DL 0 gives its argument back at once
      z←⎕DL 0 ⋄ z
0
      z←⎕DL ,0 ⋄ ⍴z
1
      ⍝ a wait of a tenth of a second takes at least that long, and not much more
      t←⎕DL 0.1
      (t≥0.1)∧t<5
1
      t←⎕DL ,0.05
      (t≥0.05)∧t<5
1
      ⍝ short waits add up to at least their sum on the session's own clock
      ⍝ (⎕AI rounds to whole milliseconds, hence 99)
      t←⎕AI[3] ⋄ z←⎕DL¨20⍴0.005 ⋄ 99≤⎕AI[3]-t
1
      ⍝ the result is shy
      ⎕DL 0.01
      ⍝ errors: one element, numeric, not negative, not beyond 2147483 seconds
      ⎕DL ⍬
LENGTH ERROR
|      ⎕DL ⍬
|      ∧
      ⎕DL 1 2
LENGTH ERROR
|      ⎕DL 1 2
|      ∧
      ⎕DL ¯1
DOMAIN ERROR
|      ⎕DL ¯1
|      ∧
      ⎕DL 'a'
DOMAIN ERROR
|      ⎕DL'a'
|      ∧
      ⎕DL 2147484
LIMIT ERROR
|      ⎕DL 2147484
|      ∧
      ⎕DL 1E300
LIMIT ERROR
|      ⎕DL 1E300
|      ∧
      ⎕DL ⊂1 2
DOMAIN ERROR
|      ⎕DL⊂1 2
|      ∧
      ⍝ ⎕XT of a name that is not an external variable gives ''
      v←1
      ⍴⎕XT 'v'
0
      ⍴⎕XT 'undefined'
0
      ns←⎕NS '' ⋄ ns.w←2
      ⍴⎕XT 'ns.w'
0
      ⍴⎕XT '#.v'
0
      ⍝ errors: a leading part that is no space, no name, not characters, rank, NUL
      ⎕XT 'v.b'
DOMAIN ERROR
|      ⎕XT'v.b'
|      ∧
      ⎕XT 'nope.b'
DOMAIN ERROR
|      ⎕XT'nope.b'
|      ∧
      ⎕XT ''
DOMAIN ERROR
|      ⎕XT''
|      ∧
      ⎕XT 'a+b'
DOMAIN ERROR
|      ⎕XT'a+b'
|      ∧
      ⎕XT 1 2
DOMAIN ERROR
|      ⎕XT 1 2
|      ∧
      ⎕XT 2 2⍴'ab'
RANK ERROR
|      ⎕XT 2 2⍴'ab'
|      ∧
      ⎕XT 'v',⎕AV[1]
DOMAIN ERROR
|      ⎕XT'v',⎕AV[1]
|      ∧
      ⍝ tying a file checks its arguments (tying itself: xtfiles.apl)
      1 ⎕XT 'v'
DOMAIN ERROR
|      1 ⎕XT'v'
|        ∧
      (2 2⍴'f') ⎕XT 'v'
RANK ERROR
|      (2 2⍴'f')⎕XT'v'
|               ∧
      ('f',⎕AV[1]) ⎕XT 'v'
DOMAIN ERROR
|      ('f',⎕AV[1])⎕XT'v'
|                  ∧
      ⎕FX 'r←fn' 'r←1'
fn
      'f' ⎕XT 'fn'
DOMAIN ERROR
|      'f'⎕XT'fn'
|         ∧
      ⍝ a namespace held in a variable is entered by a qualified name
      ⍴⎕XT 'ns.new'
0
      ⎕NC 'ns.new' 'ns.w'
0 2.1
      'ns.sub' ⎕NS ''
      ns.w
2
