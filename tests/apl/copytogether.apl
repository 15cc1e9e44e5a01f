#! -q
#in a fresh directory
      ⍝ names copied together share what they hold: a namespace held by two
      ⍝ names, or by a name and an array, arrives once
      a←⎕NS '' ⋄ a.v←1 ⋄ b←a ⋄ c←a a ⋄ d←⎕NS '' ⋄ d.in←a ⋄ m←⍳3 ⋄ m2←m m m ⋄ m3←m2 m2 m2
      )SAVE two
two.vws saved TIME
      )CLEAR
clear ws
      (↑,¨'abcd') ⎕CY 'two'
      a≡b
1
      a.v←2 ⋄ b.v,c.v,d.in.v
2 2 2 2
      c[1]≡c[2]
1
      ⍝ )COPY of names and of the whole workspace
      )CLEAR
clear ws
      )COPY two c a
DIR/two.vws saved TIME
      a≡⊃c
1
      a.v←'x' ⋄ c.v
xx
      )CLEAR
clear ws
      )COPY two
DIR/two.vws saved TIME
      a≡b
1
      a.v←3 ⋄ b.v,c.v,d.in.v
3 3 3 3
      m3≡3⍴⊂3⍴⊂⍳3
1
      ⍝ names copied one at a time are copied apart
      )CLEAR
clear ws
      'a' ⎕CY 'two'
      'b' ⎕CY 'two'
      a≡b
0
