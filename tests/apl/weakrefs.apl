#! -q
#in a fresh directory
      ⍝ A weak reference is a number that names a namespace without keeping it alive
      'a'⎕NS '' ⋄ a.x←5 ⋄ 'b'⎕NS ''
      n←2450⌶a
      ⍝ the reference does not count: b's count is the same before and after
      before←102⌶b ⋄ m←2450⌶b ⋄ before=102⌶b
1
      n m
1 2
      (2451⌶n)≡a
1
      (2451⌶n).x
5
      2452⌶¨n m
1 1
      ⍝ a namespace reference works as well as the namespace's name
      r←⎕NS '' ⋄ k←2450⌶r
      (2451⌶k)≡r
1
      ⍝ once the last name goes, the number answers ⎕NULL and 2452 says 0
      c←a ⋄ ⎕EX 'a'
      2452⌶n
1
      (2451⌶n).x
5
      ⎕EX 'c'
      2452⌶n
0
      (2451⌶n)≡⎕NULL
1
      ⍝ so does a namespace that holds itself, once its name goes
      s←⎕NS '' ⋄ s.me←s ⋄ j←2450⌶s ⋄ ⎕EX 's'
      2452⌶j
0
      ⍝ a second weak reference to one namespace is a new number
      (2450⌶b)≠m
1
      ⍝ numbers outside the list and values that are not namespaces
      2451⌶0
DOMAIN ERROR
|      2451⌶0
|          ∧
      2452⌶0
DOMAIN ERROR
|      2452⌶0
|          ∧
      2451⌶1000
DOMAIN ERROR
|      2451⌶1000
|          ∧
      2451⌶1.5
DOMAIN ERROR
|      2451⌶1.5
|          ∧
      2451⌶'a'
DOMAIN ERROR
|      2451⌶'a'
|          ∧
      2450⌶1
DOMAIN ERROR
|      2450⌶1
|          ∧
      2450⌶'b'
DOMAIN ERROR
|      2450⌶'b'
|          ∧
      2450⌶⎕NULL
DOMAIN ERROR
|      2450⌶⎕NULL
|          ∧
      ⍝ the table: index from 0, flag word, value, the namespace or ⍬
      t←2453⌶⍬
      ⍴¨4↑t
 4  4  4  4 
      ↑4↑t
0 1 0                
1 1 0  #.b           
2 1 0  #.[Namespace] 
3 1 0                
      (4⊃¨t)≡¨⊂b
0 1 0 0 1 0 0 0
      ⍝ weak references go with a saved workspace
      )SAVE wr
wr.vws saved TIME
      )CLEAR
clear ws
      2453⌶⍬

      ⎕NULL≡⊃2453⌶⍬
1
      2451⌶1
DOMAIN ERROR
|      2451⌶1
|          ∧
      )LOAD wr
DIR/wr.vws saved TIME
      (2451⌶m)≡b
1
      2452⌶¨n m
0 1
      ⍝ dropping them all: every number goes, and counting starts again
      2454⌶⍬
      2453⌶⍬

      2451⌶m
DOMAIN ERROR
|      2451⌶m
|          ∧
      2450⌶b
1
      ⍝ two namespaces that hold each other go at the next collection, also
      ⍝ while the code that let them go still runs
      ⎕FX 'r←pair;a;b;w' 'a←⎕NS'''' ⋄ b←⎕NS'''' ⋄ a.b←b ⋄ b.a←a ⋄ w←2450⌶¨a b ⋄ ⎕EX 2 1⍴''ab'' ⋄ {}⎕WA ⋄ r←2452⌶¨w'
pair
      pair
0 0
      ⍝ a dfn's own names, given new values after a member of the same name
      ⍝ (b.a←a) was assigned, do not keep the old ones
      {a←⎕NS'' ⋄ b←⎕NS'' ⋄ w←2450⌶¨a b ⋄ a.b←b ⋄ b.a←a ⋄ b←0 ⋄ a←0 ⋄ {}⎕WA ⋄ 2452⌶¨w}0
0 0
      {a←⎕NS'' ⋄ b←⎕NS'' ⋄ w←2450⌶¨a b ⋄ a.b←b ⋄ b.a←a ⋄ a b←0 ⋄ {}⎕WA ⋄ 2452⌶¨w}0
0 0
      a←'global' ⋄ {b←⎕NS'' ⋄ b.a←5 ⋄ a←0 ⋄ b.a,a}0
5 0
      a
global
