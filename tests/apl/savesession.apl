#! -q
#in a fresh directory
      ⍝ )SAVE leaves the session namespace out, with all that only it holds
      ⎕SE.v←⍳5 ⋄ ⎕SE.⎕FX 'r←f a' 'r←a+10 20 30' ⋄ ⎕SE.sub←⎕NS'' ⋄ ⎕SE.sub.z←'zed' ⋄ ⎕SE.big←1E6⍴'x'
f
      ⍝ a value and a constant it shares with the workspace stay
      shared←⎕SE.v ⋄ 'ns'⎕NS'' ⋄ ns.q←⎕SE.sub.z ⋄ ⎕FX 'r←g a' 'r←a+10 20 30'
g
      )SAVE one
one.vws saved TIME
      100000>2 ⎕NINFO 'one.vws'
1
      ⎕SE.v←'the session''s own'
      )LOAD one
DIR/one.vws saved TIME
      shared ns.q (g 1) ⎕SE.v (⎕SE.f 1) ⎕SE.sub.z
 1 2 3 4 5  zed  11 21 31  the session's own  11 21 31  zed 
      ⎕NL ⍳10
g     
ns    
shared
      1 ⎕SE.big[1E6]
1 x
      ⍝ namespaces within namespaces, items shared
      ⎕SE.t←⎕NS'' ⋄ ⎕SE.t.u←⎕NS'' ⋄ ⎕SE.t.u.w←shared
      nested←(⍳3)(⊂'ab') 'cd' ⋄ ⎕SE.item←2⊃nested ⋄ ⎕SE.all←nested
      )SAVE two
two.vws saved TIME
      ⎕SE.t.u.w←0 ⋄ nested[2]←⊂'changed'
      )LOAD two
DIR/two.vws saved TIME
      nested ⋄ shared ⋄ ⎕SE.t.u.w ⋄ ⎕SE.item
 1 2 3   ab   cd 
1 2 3 4 5
0
 ab 
      ⎕NL ⍳10
g     
nested
ns    
shared
      )SAVE
DIR/two.vws saved TIME
      )LOAD two
DIR/two.vws saved TIME
      nested ⋄ ⎕NL ⍳10
 1 2 3   ab   cd 
g     
nested
ns    
shared
      ⍝ a constant and names only the session's functions use
      ⎕SE.⎕FX 'r←h' 'r←''only the session''' ⋄ ⎕SE.⎕FX 'r←u' 'r←''the session'',⍳3'
h
u
      ⎕SE.d←{⍺+⍵} ⋄ ⎕SE.o←{⍺⍺/⍵}
      )SAVE three
three.vws saved TIME
      )LOAD three
DIR/three.vws saved TIME
      ⎕SE.h ⋄ ⎕SE.u ⋄ 1 ⎕SE.d 2 ⋄ +⎕SE.o ⍳4 ⋄ ⎕NL ⍳10
only the session
the session 1 2 3
3
10
g     
nested
ns    
shared
      ⎕SE.⎕EX 'h' 'u' 'd' 'o'
      )SAVE
DIR/three.vws saved TIME
      )LOAD three
DIR/three.vws saved TIME
      ⎕SE.⎕NL ⍳10
all 
big 
d   
f   
h   
item
o   
sub 
t   
u   
v   
      ⍝ the session refers to namespaces of the workspace
      ⎕SE.r←# ⋄ ⎕SE.n←ns
      )SAVE four
four.vws saved TIME
      )LOAD four
DIR/four.vws saved TIME
      ns.q ⋄ ⎕SE.n.q ⋄ ⎕SE.r
zed
zed
#
      ⎕SE.⎕EX 'n'
      )SAVE five
five.vws saved TIME
      )LOAD five
DIR/five.vws saved TIME
      ns.q ⋄ ⎕SE.r
zed
#
      ⍝ the workspace refers to the session
      x←⎕SE ⋄ y←⎕SE.sub
      )SAVE six
six.vws saved TIME
      )LOAD six
DIR/six.vws saved TIME
      x ⋄ y.z
⎕SE
zed
      ⍝ the current namespace inside the session
      )CLEAR
clear ws
      a←1 ⋄ ⎕SE.b←2 ⋄ ⎕CS ⎕SE.sub
      )SAVE seven
seven.vws saved TIME
      ⎕CS #
      )LOAD seven
DIR/seven.vws saved TIME
      ⎕THIS ⋄ a ⋄ ⎕SE.b
#
1
2
      ⍝ an instance with a destructor in the session
      ⎕FIX ':Class K' '∇ done' ':Implements Destructor' '⎕←''gone''' '∇' ':EndClass'
      ⎕SE.k←⎕NEW K
      )SAVE eight
eight.vws saved TIME
      )LOAD eight
gone
DIR/eight.vws saved TIME
gone
      ⎕NL ⍳10
K
a
      ⍝ a function of the session suspended
      ⎕SE.⎕EX 'k' ⋄ ⎕SE.⎕FX 'r←bad' 'r←1÷0'
bad
gone
      ⎕SE.bad
DOMAIN ERROR: Divide by zero
bad[1] r←1÷0
|          ∧
      )SAVE nine
nine.vws saved TIME
      )LOAD nine
DIR/nine.vws saved TIME
      )SI
bad[1]*
