#! -q
      ⍝ a name in parentheses assigned through an array of namespaces: each namespace's name takes its item of the value, as (A B)←V gives them; one item goes to every one
      da←⎕NS'' ⋄ db←⎕NS''
      (da db).(v)←3 ⋄ da.v db.v
3 3
      (da db).(v)←4 5 ⋄ da.v db.v
4 5
      (2 1⍴da db).(w)←2 1⍴'xy' ⋄ da.w db.w
xy
      x←(da db).(v)←6 7 ⋄ x
6 7
      {(da db).(u)←⍵ ⋄ da.u+db.u}10
20
      da.⎕NC'u'
2
      (da db).(v)+←10 ⋄ da.v db.v
16 17
      (da db).(v){⍺,⍵}←'ab' ⋄ da.v db.v
 16 a  17 b 
      (⊂da).(v)←0 ⋄ da.v
0
      (0⍴da).(v)←1
      ⍝ a function in parentheses or through an array of namespaces: one namespace takes it as a name takes it, an array of them cannot, as (A B)←f cannot
      da.(g)←{⍵+1} ⋄ da.g 1 ⋄ da.⎕NC'g'
2
3
      (da).h←{⍵×2} ⋄ da.h 4 ⋄ da.⎕NC'h'
8
3
      (da db).(v)←{⍵}
SYNTAX ERROR
|      (da db).(v)←{⍵}
|                 ∧
      (da db).v←{⍵}
SYNTAX ERROR
|      (da db).v←{⍵}
|               ∧
      da.v db.v
0  17 b 
      ⍝ the value checked before any namespace's name is set
      (da db).(v)←1 2 3
LENGTH ERROR
|      (da db).(v)←1 2 3
|                 ∧
      (da db).(v)←2 2⍴1
RANK ERROR
|      (da db).(v)←2 2⍴1
|                 ∧
      ⍝ what an array of namespaces cannot assign: a list of names or a selection in each (no strand of names holds them), a system variable (it would be set in one namespace only), an item of each name
      (da db).(v)←⊂1 2
      (da db).(v w)←1 2
NONCE ERROR
|      (da db).(v w)←1 2
|                  ∧
      (da db).(2↑v)←0
NONCE ERROR
|      (da db).(2↑v)←0
|                  ∧
      (da db).(v[1])←0
NONCE ERROR
|      (da db).(v[1])←0
|                   ∧
      (da db).(⎕IO)←0
NONCE ERROR
|      (da db).(⎕IO)←0
|                  ∧
      (da db).⎕IO←0
NONCE ERROR
|      (da db).⎕IO←0
|              ∧
      (da db).v[1]←0
NONCE ERROR
|      (da db).v[1]←0
|              ∧
      (da db).v[1]+←0
NONCE ERROR
|      (da db).v[1]+←0
|              ∧
      da.v db.v ⋄ da.⎕IO db.⎕IO
 1 2  1 2 
1 1
      ⍝ one namespace assigns all of them
      da.(v w)←1 2 ⋄ da.(v w)
1 2
      da.v←1 2 3 ⋄ da.(v[1])←7 ⋄ da.v[2]←8 ⋄ da.v
7 8 3
