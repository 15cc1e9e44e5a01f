#! -q
      ⍝ a KEYED property: its accessors take the bracket's indexes as Indexers
      ⎕FIX ':Class KP' ':Field Public Log←⍬' ':Property Keyed Item' ':Access Public' '∇r←Get a' 'r←a.(Name Indexers IndexersSpecified)' '∇' '∇Set a' 'Log←a.(Name NewValue Indexers IndexersSpecified)' '∇' ':EndProperty' '∇r←Inside' ':Access Public' 'r←Item[7]' '∇' '∇Store' ':Access Public' 'Item[8]←⊂''in''' '∇' ':EndClass'
      k←⎕NEW KP
      k.Item[2]
 Item  2  1 
      k.Item[2 3;4]
 Item   2 3  4  1 1 
      k.Item[;'a']
 Item    a  0 1 
      ⍴k.Item[2 2⍴⍳4]
3
      1+2⊃k.Item[5]
6
      k.Inside
 Item  7  1 
      ⍝ without an index it cannot be read or assigned
      k.Item
NONCE ERROR
|      k.Item
|      ∧
      k.Item←1
NONCE ERROR
|      k.Item←1
|            ∧
      ⍝ the value's shape agrees with the indexes; a scalar or one element goes to every position
      k.Item[1 2;3 4 5]←2 3⍴⍳6
      k.Log
 Item  1 2 3   1 2  3 4 5   1 1 
|       4 5 6                    
      k.Item[1 2;3 4 5 6]←2 3⍴⍳6
LENGTH ERROR
|      k.Item[1 2;3 4 5 6]←2 3⍴⍳6
|                         ∧
      k.Item[1 2 3]←1 2
LENGTH ERROR
|      k.Item[1 2 3]←1 2
|                   ∧
      k.Item[1 2;3]←2 3⍴⍳6
RANK ERROR
|      k.Item[1 2;3]←2 3⍴⍳6
|                   ∧
      k.Item[1 2;3 4]←7
      k.Log
 Item  7   1 2  3 4   1 1 
      k.Item[;2]←1 2 3
      k.Log
 Item  1 2 3     2  0 1 
      z←k.Item[9]←'v' ⋄ z
v
      k.Store ⋄ k.Log
 Item   in   8  1 
      ⍝ a NUMBERED property: its shape function, then its get function once for each element
      ⎕FIX ':Class NP' ':Field Public Calls←0' ':Field Public Log←⍬' ':Property Numbered Item' ':Access Public' '∇r←Shape' 'r←3' '∇' '∇r←Get a' 'Calls+←1' 'r←10×⊃a.Indexers' '∇' '∇Set a' 'Log←a.(NewValue Indexers)' '∇' ':EndProperty' ':EndClass'
      n←⎕NEW NP
      n.Item
10 20 30
      n.Calls
3
      n.Item[2]
20
      n.Calls
4
      n.Item[3 1]
30 10
      n.Item[2 2⍴1 2 3 1]
10 20
30 10
      1+n.Item
11 21 31
      n.Item[4]
INDEX ERROR
|      n.Item[4]
|      ∧
      n.Item[0]
INDEX ERROR
|      n.Item[0]
|      ∧
      n.Item[1;1]
RANK ERROR
|      n.Item[1;1]
|      ∧
      n.Item['a']
DOMAIN ERROR
|      n.Item['a']
|      ∧
      n.Item[2]←⊂'new' ⋄ n.Log
 new  2 
      ⍝ a NUMBERED property set: its shape function first, then its set function for each element chosen
      ⎕FIX ':Class NumSet' ':Field Public Log←⍬' ':Field Public Shapes←0' ':Property Numbered Item' ':Access Public' '∇r←Shape' 'Shapes+←1' 'r←3' '∇' '∇r←Get a' 'r←0' '∇' '∇Set a' 'Log,←⊂a.(NewValue,Indexers)' '∇' ':EndProperty' ':EndClass'
      s←⎕NEW NumSet
      s.Item[1 3]←5 ⋄ s.Log
 5 1  5 3 
      s.Shapes
1
      s.Log←⍬ ⋄ s.Item[3 2]←7 8 ⋄ s.Log
 7 3  8 2 
      s.Log←⍬ ⋄ s.Item[]←4 ⋄ s.Log
 4 1  4 2  4 3 
      s.Log←⍬ ⋄ s.Item[2]←⊂'abc' ⋄ s.Log
 abc 2 
      s.Item[2]←'abc'
LENGTH ERROR
|      s.Item[2]←'abc'
|               ∧
      ⍝ an index outside the shape, and a value that does not fit, set nothing
      s.Log←⍬ ⋄ s.Item[4]←1
INDEX ERROR
|      s.Log←⍬ ⋄ s.Item[4]←1
|                         ∧
      s.Item[0]←1
INDEX ERROR
|      s.Item[0]←1
|               ∧
      s.Item[1 2]←1 2 3
LENGTH ERROR
|      s.Item[1 2]←1 2 3
|                 ∧
      s.Item[1 2]←2 2⍴1
LENGTH ERROR
|      s.Item[1 2]←2 2⍴1
|                 ∧
      s.Log

      x←s.Item[2]←9 ⋄ x s.Log
9   9 2  
      ⎕FIX ':Class NM' ':Property Numbered Cell' ':Access Public' '∇r←Shape a' 'r←2 3' '∇' '∇r←Get a' 'r←⊂a.(Name Indexers)' '∇' ':EndProperty' ':EndClass'
      m←⎕NEW NM
      ⍴m.Cell
2 3
      m.Cell[2;3]
   Cell  2 3   
      ⊃¨m.Cell[1;]
  Cell  1 1    Cell  1 2    Cell  1 3  
      m.Cell[;2]
   Cell  1 2      Cell  2 2   
      ⍝ a NUMBERED property assigned whole sets every element, one value for all or one each
      ⎕FIX ':Class NW' ':Field Public Log←⍬' ':Property Numbered N' ':Access Public' '∇r←Shape' 'r←3' '∇' '∇r←Get a' 'r←10×⊃a.Indexers' '∇' '∇Set a' 'Log,←⊂a.(NewValue Indexers)' '∇' ':EndProperty' ':EndClass'
      w←⎕NEW NW
      w.N←7 8 9 ⋄ w.Log
 7  1   8  2   9  3  
      w.Log←⍬ ⋄ w.N←5 ⋄ w.Log
 5  1   5  2   5  3  
      w.Log←⍬ ⋄ w.N←1 (2 3) 4 ⋄ w.Log
 1  1    2 3  2   4  3  
      x←w.N←4 5 6 ⋄ x w.N
 4 5 6  10 20 30 
      ⎕FX 'r←setall v' 'r←w.N←v' '''after'''
setall
      setall 1 2 3
after
1 2 3
      w.Log←⍬ ⋄ w.N←1 2
LENGTH ERROR
|      w.Log←⍬ ⋄ w.N←1 2
|                   ∧
      w.N←2 2⍴1
LENGTH ERROR
|      w.N←2 2⍴1
|         ∧
      w.Log

      ⎕FIX ':Class NG' ':Field Public Log←⍬' ':Property Numbered Cell' ':Access Public' '∇r←Shape' 'r←2 2' '∇' '∇Set a' 'Log,←⊂a.(NewValue Indexers)' '∇' ':EndProperty' ':EndClass'
      g←⎕NEW NG
      g.Cell←2 2⍴'abcd' ⋄ g.Log
 a 1 1   b 1 2   c 2 1   d 2 2  
      g.Cell←'ab'
LENGTH ERROR
|      g.Cell←'ab'
|            ∧
      ⍝ the default property: the instance itself indexed
      ⎕FIX ':Class DP' ':Field Public Log←⍬' ':Property Keyed Default Item' ':Access Public' '∇r←Get a' 'r←10×⊃a.Indexers' '∇' '∇Set a' 'Log←a.(NewValue Indexers)' '∇' ':EndProperty' ':EndClass'
      d←⎕NEW DP
      d[1]
10
      d[3]+1
31
      d[4]←'x' ⋄ d.Log
x 4 
      d[3]+←1 ⋄ d.Log
31  3 
      ⎕FIX ':Class DN' ':Property Numbered Default Item' ':Access Public' '∇r←Shape' 'r←4' '∇' '∇r←Get a' 'r←⊃a.Indexers' '∇' ':EndProperty' ':EndClass'
      e←⎕NEW DN
      e[2 4]
2 4
      e[2]+←1
SYNTAX ERROR
|      e[2]+←1
|          ∧
      ⍝ a SIMPLE default property: the instance's bracket indexes its whole value, as P[I] does
      ⎕FIX ':Class SD' ':Field Public Store←1 2 3' ':Field Public Names←⍬' ':Property Default Vec' ':Access Public' '∇r←Get' 'r←Store' '∇' '∇Set a' 'Names←a.⎕NL 2' 'Store←a.NewValue' '∇' ':EndProperty' ':EndClass'
      sd←⎕NEW SD
      sd[2]←9 ⋄ sd.Store sd.Names
 1 9 3  Name     
|        NewValue 
      sd[3]+←1 ⋄ sd[1 1]×←2 ⋄ sd.Store
4 9 4
      sd[4]←0
INDEX ERROR
|      sd[4]←0
|           ∧
      ⍝ a private accessor cannot be used from outside
      ⎕FIX ':Class PA' ':Property Keyed Secret' ':Access Public' '∇r←Get a' ':Access Private' 'r←1' '∇' '∇Set a' '∇' ':EndProperty' ':EndClass'
      s←⎕NEW PA
      s.Secret[1]
VALUE ERROR: Access error: Cannot access a private property accessor
|      s.Secret[1]
|        ∧
      s.Secret[1]←2 ⋄ 'set is public'
set is public
      ⍝ a NUMBERED property indexed by an empty index reads no element
      ⎕FIX ':Class NE' ':Field Public Calls←0' ':Property Numbered Item' ':Access Public' '∇r←Shape' 'r←3' '∇' '∇r←Get a' 'Calls+←1' 'r←⊃a.Indexers' '∇' ':EndProperty' ':EndClass'
      ne←⎕NEW NE
      ⍴ne.Item[⍬]
0
      ⍴ne.Item[0 2⍴0]
0 2
      ne.Calls
0
      ⍝ P[I]←V on a property that is not indexed: its get function gives the whole value, its set function the changed one
      ⎕FIX ':Class SP' ':Field Public Store←1 2 3' ':Field Public Sets←0' ':Property Vec' ':Access Public' '∇r←Get' 'r←Store' '∇' '∇Set a' 'Sets+←1' 'Store←a.NewValue' '∇' ':EndProperty' ':EndClass'
      p←⎕NEW SP
      p.Vec[2]←20 ⋄ p.Store
1 20 3
      p.Sets
1
      x←p.Vec[1 3]←7 ⋄ x p.Store
7  7 20 7 
      p.Vec[1]←⊂'ab' ⋄ p.Store
 ab  20 7
      p.Store←2 3⍴⍳6 ⋄ p.Vec[2;]←0 ⋄ p.Store
1 2 3
0 0 0
      p.Vec[1;2 3]←9 8 ⋄ p.Store
1 9 8
0 0 0
      ⍝ errors of the store set nothing
      p.Sets←0 ⋄ p.Vec[3;1]←0
INDEX ERROR
|      p.Sets←0 ⋄ p.Vec[3;1]←0
|                           ∧
      p.Vec[1]←0
RANK ERROR
|      p.Vec[1]←0
|              ∧
      p.Vec[1;1 2]←1 2 3
LENGTH ERROR
|      p.Vec[1;1 2]←1 2 3
|                  ∧
      p.Sets
0
      ⍝ a property without a set function cannot be assigned
      ⎕FIX ':Class RO' ':Property Vec' ':Access Public' '∇r←Get' 'r←1 2 3' '∇' ':EndProperty' ':EndClass'
      (⎕NEW RO).Vec[1]←5
SYNTAX ERROR
|      (⎕NEW RO).Vec[1]←5
|                   ∧
      ⍝ a get function that takes the PropertyArguments namespace
      ⎕FIX ':Class SA' ':Field Public Store←1 2 3' ':Field Public Names←⍬' ':Property Vec' ':Access Public' '∇r←Get a' 'Names,←⊂a.Name' 'r←Store' '∇' '∇Set a' 'Store←a.NewValue' '∇' ':EndProperty' ':EndClass'
      q←⎕NEW SA
      q.Vec[3]←0 ⋄ q.Store q.Names
 1 2 0   Vec  
      ⍝ P[I] f← B of a property that is not indexed: the get function gives the
      ⍝ whole value, f changes the items at I (a repeated index once each time), the set function takes it
      q.Vec[1]+←1 ⋄ q.Store q.Names
 2 2 0   Vec  Vec  
      ⍝ P f← B of a whole property: get, f, set; the expression's value is B
      ⎕FIX ':Class MA' ':Field Public Store←5' ':Field Public Gets←0' ':Property V' ':Access Public' '∇r←Get' 'Gets+←1' 'r←Store' '∇' '∇Set a' 'Store←a.NewValue' '∇' ':EndProperty' '∇Bump' ':Access Public' 'V+←10' '∇' ':Property RO' ':Access Public' '∇r←Get' 'r←1' '∇' ':EndProperty' ':Property WO' ':Access Public' '∇Set a' '∇' ':EndProperty' ':Property Keyed K' ':Access Public' '∇r←Get a' 'r←1' '∇' '∇Set a' '∇' ':EndProperty' ':EndClass'
      ma←⎕NEW MA
      ma.V+←1 ⋄ ma.V ma.Gets
6 1
      x←ma.V×←2 ⋄ x ma.V
2 12
      ma.V,←7 8 ⋄ ma.Bump ⋄ ma.V
22 17 18
      ⎕FX 'r←a plus b' 'r←a+b'
plus
      ma.V plus←100 ⋄ ma.V
122 117 118
      ma.V-⍨←1 ⋄ ma.V
¯121 ¯116 ¯117
      ma.V{⍺+⍵}←1 ⋄ ma.V
¯120 ¯115 ¯116
      ⍝ an error in f, or an accessor missing, sets nothing
      ma.V÷←0
DOMAIN ERROR: Divide by zero
|      ma.V÷←0
|          ∧
      ma.V+←1 2
LENGTH ERROR: Mismatched left and right argument shapes
|      ma.V+←1 2
|          ∧
      ⎕FX 'r←a stop b' 'r←a÷b'
stop
      ma.V stop←0
DOMAIN ERROR: Divide by zero
stop[1] r←a÷b
|           ∧
      →
      ma.V
¯120 ¯115 ¯116
      ma.RO+←1
SYNTAX ERROR
|      ma.RO+←1
|           ∧
      ma.WO+←1
SYNTAX ERROR
|      ma.WO+←1
|           ∧
      ma.K+←1
NONCE ERROR
|      ma.K+←1
|          ∧
      ⍝ P[I] f← B on more: duplicates, a matrix, defined and dfn f, inside the class, errors
      ⎕FIX ':Class SM' ':Field Public Store←1 2 3' ':Field Public Sets←0' ':Property Vec' ':Access Public' '∇r←Get' 'r←Store' '∇' '∇Set a' 'Sets+←1' 'Store←a.NewValue' '∇' ':EndProperty' '∇Bump' ':Access Public' 'Vec[2]+←100' '∇' ':EndClass'
      sm←⎕NEW SM
      sm.Vec[1]+←10 ⋄ sm.Store sm.Sets
 11 2 3  1
      x←sm.Vec[2 2 3]+←1 ⋄ x sm.Store
1  11 4 4 
      sm.Store←2 3⍴⍳6 ⋄ sm.Vec[2;]×←10 ⋄ sm.Store
 1  2  3
40 50 60
      sm.Store←1 2 3 ⋄ sm.Vec[3]plus←5 ⋄ sm.Vec[1]{⍺-⍵}←1 ⋄ sm.Store
0 2 8
      sm.Bump ⋄ sm.Store
0 102 8
      ⍝ an error in the selection or in f sets nothing
      sm.Sets←0 ⋄ sm.Vec[9]+←1
INDEX ERROR
|      sm.Sets←0 ⋄ sm.Vec[9]+←1
|                           ∧
      sm.Vec[2]stop←0
DOMAIN ERROR: Divide by zero
stop[1] r←a÷b
|           ∧
      →
      sm.Store sm.Sets
 0 102 8  0
      ⍝ P[I] f← B on a KEYED property: the get function reads P[I], f changes the values, the set function takes them at I
      ⎕FIX ':Class KM' ':Field Public Store←10 20 30 40' ':Field Public Log←''''' ':Property Keyed Item' ':Access Public' '∇r←Get a' 'Log,←''g''' 'r←Store[⊃a.Indexers]' '∇' '∇Set a' 'Log,←''s''' 'Store[⊃a.Indexers]←a.NewValue' '∇' ':EndProperty' '∇Bump' ':Access Public' 'Item[4]+←100' '∇' ':EndClass'
      km←⎕NEW KM
      km.Item[2]+←1 ⋄ km.Store km.Log
 10 21 30 40  gs 
      x←km.Item[3 1]×←2 ⋄ x km.Store
2  20 21 60 40 
      km.Item[1]plus←5 ⋄ km.Item[1]{⍺-⍵}←1 ⋄ km.Store
24 21 60 40
      km.Bump ⋄ km.Store
24 21 60 140
      ⍝ a repeated index is read once and set once
      km.Item[2 2]+←1 ⋄ km.Store
24 22 60 140
      ⍝ an error in f sets nothing; suspended in f, it resumes to the set function
      km.Log←'' ⋄ km.Item[2]+←'a'
DOMAIN ERROR
|      km.Log←'' ⋄ km.Item[2]+←'a'
|                            ∧
      km.Item[1 2],←7
LENGTH ERROR
|      km.Item[1 2],←7
|                  ∧
      km.Log km.Store
 gg  24 22 60 140 
      km.Item[2 4]stop←0
DOMAIN ERROR: Divide by zero
stop[1] r←a÷b
|           ∧
      b←10 ⋄ →⎕LC
      km.Store
24 2.2 60 14
      km.Item[2]stop←0
DOMAIN ERROR: Divide by zero
stop[1] r←a÷b
|           ∧
      →
      km.Store km.Log
 24 2.2 60 14  gggsg 
      ⍝ a NUMBERED property: the elements at I read one by one, then set one by one
      ⎕FIX ':Class NU' ':Field Public Store←1 2 3' ':Field Public Log←''''' ':Property Numbered Item' ':Access Public' '∇r←Shape' 'r←⍴Store' '∇' '∇r←Get a' 'Log,←''g''' 'r←Store[⊃a.Indexers]' '∇' '∇Set a' 'Log,←''s''' 'Store[⊃a.Indexers]←a.NewValue' '∇' ':EndProperty' ':EndClass'
      nu←⎕NEW NU
      nu.Item[2 3]×←10 ⋄ nu.Store nu.Log
 1 20 30  ggss 
      x←nu.Item[1]-←5 ⋄ x nu.Store
5  ¯4 20 30 
      nu.Item[3]stop←0
DOMAIN ERROR: Divide by zero
stop[1] r←a÷b
|           ∧
      b←4 ⋄ →⎕LC
      nu.Store
¯4 20 7.5
      nu.Item[4]+←1
INDEX ERROR
|      nu.Item[4]+←1
|                ∧
      ⍝ without a get or a set function
      m.Cell[1;2]+←1
SYNTAX ERROR
|      m.Cell[1;2]+←1
|            ∧
      ⍝ a get function that lets its instance go leaves no property to set
      ⎕FIX ':Class GO' ':Property Gone' ':Access Public' '∇r←Get' '#.⎕EX ''go''' 'r←1 2' '∇' '∇Set a' '⎕←''set'' a.NewValue' '∇' ':EndProperty' ':EndClass'
      go←⎕NEW GO ⋄ go.Gone[1]←5
VALUE ERROR
|      go←⎕NEW GO ⋄ go.Gone[1]←5
|                             ∧
      go←⎕NEW GO ⋄ go.Gone+←1
VALUE ERROR
|      go←⎕NEW GO ⋄ go.Gone+←1
|                          ∧
      go←⎕NEW GO ⋄ go.Gone[2]+←1
VALUE ERROR
|      go←⎕NEW GO ⋄ go.Gone[2]+←1
|                             ∧
      ⍝ members of instances named through an array of them: fields, niladic methods, properties
      ⎕FIX ':Class ArrC' ':Field Public V←1' '∇r←M' ':Access Public' 'r←V×10' '∇' '∇Make v' ':Implements Constructor' ':Access Public' 'V←v' '∇' ':Property P' ':Access Public' '∇r←Get' 'r←V+100' '∇' ':EndProperty' ':Property Q' ':Access Public' '∇r←Get a' 'r←a.Name' '∇' ':EndProperty' ':Property Numbered N' ':Access Public' '∇r←Shape' 'r←2' '∇' '∇r←Get a' 'r←V,⊃a.Indexers' '∇' ':EndProperty' ':EndClass'
      ia←⎕NEW ArrC 1 ⋄ ib←⎕NEW ArrC 2
      (ia ib).V
1 2
      (ia ib).M
10 20
      (ia ib).P
101 102
      (ia ib).Q
 Q  Q 
      (ia ib).N
  1 1  1 2    2 1  2 2  
      ia.M
10
      1+(ia ib).M
11 21
      ⍝ properties assigned through an array of instances or among other names: each set function in turn
      ⎕FIX ':Class SS' ':Field Public Store←0' ':Field Public F←0' ':Property V' ':Access Public' '∇r←Get' 'r←Store' '∇' '∇Set a' 'Store←a.NewValue' '∇' ':EndProperty' ':Property RO' ':Access Public' '∇r←Get' 'r←1' '∇' ':EndProperty' ':Property Numbered N' ':Access Public' '∇r←Shape' 'r←2' '∇' '∇r←Get a' 'r←1' '∇' '∇Set a' '∇' ':EndProperty' ':Property Keyed K' ':Access Public' '∇r←Get a' 'r←1' '∇' '∇Set a' 'Store←a.NewValue' '∇' ':EndProperty' '∇Both' ':Access Public' '(V F)←7 8' '∇' ':EndClass'
      sa←⎕NEW SS ⋄ sb←⎕NEW SS
      (sa sb).V←1 2 ⋄ (sa sb).Store
1 2
      (sa sb).V←5 ⋄ (sa sb).Store
5 5
      x←(sa sb).V←3 4 ⋄ x (sa sb).V
 3 4  3 4 
      z←0 ⋄ (sa.V sb.F z)←10 20 30 ⋄ sa.V sb.F z
10 20 30
      sa.Both ⋄ sa.(V F)
7 8
      sa.(V F)←1 2 ⋄ sa.(Store F)
1 2
      (sa sb).V←⊂'ab' ⋄ (sa sb).V
 ab  ab 
      ⍝ a value that does not fit, a property without a set function or set an index at a time: none is set
      (sa sb).V←1 2 3
LENGTH ERROR
|      (sa sb).V←1 2 3
|               ∧
      (sa sb).RO←1
SYNTAX ERROR
|      (sa sb).RO←1
|                ∧
      (sa sb).K←1
NONCE ERROR
|      (sa sb).K←1
|               ∧
      (sa.V sb.K)←1 2
NONCE ERROR
|      (sa.V sb.K)←1 2
|                 ∧
      (sa sb).Store
 ab  ab 
      ⍝ a NUMBERED property among the names: its shape function, then its set function for every element, with its item of the value
      ⎕FIX ':Class SN' ':Field Public Log←⍬' ':Field Public F←0' ':Property Numbered N' ':Access Public' '∇r←Shape' 'r←2' '∇' '∇r←Get a' 'r←10×⊃a.Indexers' '∇' '∇Set a' 'Log,←⊂a.(NewValue Indexers)' '∇' ':EndProperty' ':EndClass'
      na←⎕NEW SN ⋄ nb←⎕NEW SN
      (na nb).N←1 2 ⋄ na.Log nb.Log
  1  1   1  2     2  1   2  2   
      na.Log←nb.Log←⍬ ⋄ (na nb).N←⊂5 6 ⋄ na.Log nb.Log
  5  1   6  2     5  1   6  2   
      na.Log←⍬ ⋄ z←0 ⋄ (z na.N na.F)←7 (8 9) 10 ⋄ z na.F na.Log
7 10   8  1   9  2   
      x←(na nb).N←3 ⋄ x
3
      ⍝ an item that does not fit the property's shape: its elements are not set
      na.Log←⍬ ⋄ (na nb).N←⊂1 2 3
LENGTH ERROR
|      na.Log←⍬ ⋄ (na nb).N←⊂1 2 3
|                          ∧
      na.Log

      ⍝ an accessor fixed again by ⎕FX without :Access stays the property's accessor
      ⎕FIX ':Class Acc' ':Property Count' ':Access Public' '∇r←get' 'r←1' '∇' '∇set a' '⎕←''set '',⍕a.NewValue' '∇' ':EndProperty' ':EndClass'
      acc←⎕NEW Acc
      acc.Count
1
      Acc.⎕FX 'r←get_Count' 'r←2'
get_Count
      acc.Count
2
      (⎕NEW Acc).Count
2
      acc.Count←5
set 5
      Acc.⎕FX 'set_Count a' '⎕←''now '',⍕a.NewValue'
set_Count
      acc.Count←6
now 6
      ⍝ one with an :Access statement is a method of its own, and the property keeps the old accessor
      Acc.⎕FX 'r←get_Count' ':Access Public' 'r←3'
get_Count
      acc.Count
2
      acc.get_Count
3
