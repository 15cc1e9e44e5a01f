#! -q
#in a fresh directory
      ⍝ Functions travel as their text and are fixed again where they are read: in a namespace under their names, in arrays and variables as function values.
      rt←{0(220⌶)1(220⌶)⍵}
      t←{0::⎕EN,⊂⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      {}⎕FX 'r←f x' 'r←x+1'
      {}⎕FX 'r←(op tr)y' 'r←op op y'
      'n'⎕NS'' ⋄ n.v←10 ⋄ n.f←f ⋄ n.g←{⍵×2} ⋄ n.dop←{⍺⍺ ⍺⍺ ⍵} ⋄ n.tr←tr ⋄ {}n.(⎕FX 'r←h y' 'r←v+y')
      'n.kid'⎕NS'' ⋄ n.kid.k←{⍵,##.v}
      m←rt n
      m.⎕NL 2 3 4 9
dop
f  
g  
h  
kid
tr 
v  
      ∊(m.⎕NC¨'f' 'g' 'h' 'dop' 'tr' 'v'),m.kid.⎕NC⊂'k'
3 3 3 4 4 2 3
      (m.f 1)(m.g 2)(m.h 3)(m.f m.dop 4)(m.f m.tr 5)(m.kid.k 6)
2 4 13 6 7  6 10 
      ⍝ the same text, names bound where it is read: h reads m's v
      m.v←100 ⋄ m.h 1
101
      ({⍵.⎕NR¨'f' 'h' 'tr'}n)≡{⍵.⎕NR¨'f' 'h' 'tr'}m
1
      ⍝ a dfn made by assignment is fixed under its name
      m.⎕NR¨'g' 'dop'
  g←{⍵×2}    dop←{⍺⍺ ⍺⍺ ⍵}  
      ⍝ a locked function stays locked
      {}⎕FX 'r←lk x' 'r←x×10' ⋄ 1 ⎕LOCK 'lk' ⋄ 'n2'⎕NS'' ⋄ n2.lk←lk ⋄ m3←rt n2
      (m3.lk 2),(⍴m3.⎕NR 'lk'),m3.(2 ⎕LOCK 'lk')
20 0 3
      ⍝ function values in an array and in variables come back as function values
      a←rt 1 (⎕OR 'f') 'x' (⎕OR 'tr')
      ⍴a
4
      (1⊃a),(3⊃a)
1 x
      'c'⎕NS'' ⋄ {}c.⎕FX 2⊃a ⋄ {}c.⎕FX 4⊃a
      (c.f 1),c.f c.tr 1
2 3
      n.V←⎕OR'f' ⋄ ⎕EX'f' ⋄ m2←rt n ⋄ ⎕FX m2.V
f
      f 41
42
      ⍝ in component files, also as ⎕AV positions (U 0), and over a compressed file
      'u'⎕FCREATE 1 ⋄ 'a'(⎕FCREATE⍠'U' 0)2 ⋄ 'z'(⎕FCREATE⍠('J' 1)('Z' 1))3
      {n ⎕FAPPEND ⍵}¨1 2 3
      {(⎕FREAD ⍵ 1).(h 1),(⎕FREAD ⍵ 1).f m.kid.k 1}¨1 2 3
 11 2 101  11 2 101  11 2 101 
      ⎕FUNTIE 1 2 3
      ⍝ a function travels as its record (symbol vector, code, user and fix time): who fixed it and when come along
      u←{¯128+256|128+,⍉⊖(8⍴256)⊤⍵} ⋄ be←{¯128+256|128+,⍉(8⍴256)⊤⍵}
      'q'⎕NS'' ⋄ q.f←f ⋄ (⎕AT 'f')≡(rt q).⎕AT 'f'
1
      ⍝ dfns whose body lies in a traditional function's code (one line, three lines), and one dfn under two names
      'q'⎕NS'' ⋄ q.(⎕FX 'z←mk' 'k←{⍵×3} ⋄ z←0' 'k2←{' '⍵×4' '}') ⋄ {}q.mk ⋄ q.a←q.b←{⍵+1} ⋄ m←rt q
mk
      (m.k 2),(m.k2 2),(m.a 1),m.b 2
6 8 2 3
      m.⎕NR¨'k' 'k2'
  k←{⍵×3}    k2←{      ⍵×4  }  
      ⍝ forged code: a name beyond the symbol vector, a constant's token naming a name, a name's token naming a constant, a line beyond the code, lines out of order, a token over its line's start, a header that does not fix
      {}⎕FX 'r←h y' 'r←y+1' ⋄ s←1(220⌶)⎕OR'h' ⋄ i←⊃⍸(103 112 58 113 114 103 112 58 114 2 3 87)⍷256|s
      set←{a←⍵ ⋄ a[⊃⍺]←¯128+256|128+2⊃⍺ ⋄ a}
      ⍝ (the same change of + into - reads)
      ⎕FX 0(220⌶)(i+9)3 set s
h
      h 5
4
      ↑{0(220⌶)t ⍵ set s}¨((i+8)127)((i+10)0)((i+8)115)((i-2)200)((i-2)35)((i+5)87)((i+2)2)
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
      ⍝ a layout version above 4 is of a later interpreter (NONCE ERROR); the third layout has no slot 11, so its unit is one too many
      ↑{0(220⌶)t 62 ⍵ set s}¨80 48
16                            
99  Incoming array is invalid 
      ⍝ a dfn whose entry is no structure token of its code
      'q'⎕NS'' ⋄ q.d←{⍵+1} ⋄ s←1(220⌶)q ⋄ j←16+⊃⍸(69 81 0 16 0 0 0 0 15)⍷256|s
      ↑{0(220⌶)t (j ⍵ set s)}¨0 1
11  Incoming array is invalid 
11  Incoming array is invalid 
      ⍝ from a big-endian machine: a traditional function (who fixed it comes along) and a dfn whose body is its token line; kind and flag words with their fields from the top bit
      mir←{v←⍵ ⋄ +/{(2*32-+/⍵)×(2*2⊃⍵)|⌊v÷2*⊃⍵}¨⍺} ⋄ k←{be (2*32)×⍺ mir ⍵}
      FN←(0 4)(4 16)(20 1)(21 1)(22 2)(24 2)(26 1)(27 1)(28 4) ⋄ RV←(0 4)(4 12)(16 12)(28 4) ⋄ CD←(0 4)(4 12)(16 1)(17 7)
      SY←(0 4)(4 6)(10 1)(11 1)(12 4)(16 8)(24 1)(25 2)(27 1)(28 1)(29 1)(30 1)(31 1) ⋄ AR←(0 4)(4 4)(8 4)(12 1)(13 1)(14 1)(15 1) ⋄ FR←(0 4)(4 8)(12 4)(16 1)(17 1)(28 4)
      FL←(0 8)(8 8)(16 2)(18 2)(20 1)(21 1)(22 1)(23 1)(24 1)(25 1)(28 1)(29 1)(30 1) ⋄ nm←{(be 4),(SY k 134217729),(0,(⎕UCS ⍵),6⍴0)}
      s←¯33 36,(be 7 0 3 286265601 49198 0 12),(FN k 1080049683),(be 4),(RV k 18),(nm 'e'),(be 4),(CD k 393246),(0 112 0 29 103 112 0 0),(be 0 5),(AR k 1823),(be 4),(114 111 111 116 0 0 0 0),(be 1797472686 7),(FR k 536887301),be 0 0 0
      ⎕FX 0(220⌶)s
e
      (⎕NR 'e'),⊂⊃⌽⎕AT 'e'
 e  root 
      tl←¯1 ¯1 64 0 6 0 0 0 0 0 0 0 0 0 0 0 103 112 58 0 0 64 27 111 1 76 2 1 87 0 0 54 30 111 0 0 0 0 0 0
      s←¯33 36,(be 7 0 3 286265601 32806 0 7),(FR k 20693),(be 0 31),(FR k 268456261),(be 15 64 0 0 0 0 0),(be (FL mir 262146)×2*32),(be 0 0 0 0 0 9),(AR k 5919),(be 34),tl,(be 0 5),(RV k 34),(be 3),(SY k 49153),(be 4),(AR k 527),(1 0 0 0 0 0 0 0),(nm 'd'),(be 7⍴0),(nm 'd'),be 0 0 0 0
      ⎕FX 0(220⌶)s
d
      (d 5),⎕NR 'd'
6  d←{⍵+1} 
      ⍝ the functions read later add 2
      {}⎕FX 'r←f y' 'r←y+2'
      ⍝ derived functions, trains, primitives and system functions travel: in a namespace and in component files
      'n'⎕NS'' ⋄ n.h←f n.dop ⋄ n.k←+/ ⋄ n.p←+ ⋄ n.tr←1 2(+,-)⊢ ⋄ n.at←(×∘2)@2 ⋄ n.ax←+/[1] ⋄ n.o←∘.× ⋄ n.e←f¨ ⋄ n.s←⎕NC
      m←rt n
      m.((h 1)(k ⍳4)(p 1 2)(tr 5)(at 1 2 3)(ax 2 2⍴⍳4)(2 o 3)(e 1 2)(s 'k' 'zz'))
5 10  1 2  6 7 ¯4 ¯3  1 4 3  4 6  6  3 4  3.3 0 
      'u2'⎕FCREATE 1 ⋄ 'a2'(⎕FCREATE⍠'U' 0)2 ⋄ 'z2'(⎕FCREATE⍠('J' 1)('Z' 1))3
      {n ⎕FAPPEND ⍵}¨1 2 3
      {(⎕FREAD ⍵ 1).((h 1)(k ⍳4)(tr 5))}¨1 2 3
 5 10  6 7 ¯4 ¯3   5 10  6 7 ¯4 ¯3   5 10  6 7 ¯4 ¯3  
      ⎕FUNTIE 1 2 3
      ⍝ a stream of another writer: a namespace that holds k←+/, and a function bound to no namespace is bound to #
      nb←{¯33 ¯92,(u 7 0 3 286265601 546 67108864 7 20693 0 8 21765 0 0 ¯1 0 14 22741 8 0 4 134230017 107),(u ⍵),u 0}
      (0(220⌶)nb 6 137 2 64 0 0).k ⍳4
10
      1 (0(220⌶)nb 6 137 2 69 0 0).k 2
3
      ⍝ big-endian units: +/ and (+/)¨, the kind word's fields from the top bit
      0(220⌶)¯33 36,(be 7 0 3 286265601 512 0),be 6 (2432696320×2*32) 2 64 0 0
+/
      0(220⌶)¯33 36,(be 7 0 3 286265601 512 0),be 6 (2432696320×2*32) 512 71 0 6 (2432696320×2*32) 2 64 0 0 0
 +/ ¨
      ⍝ big-endian trains keep their train bit: an atop, and a fork whose left tine is a derived function
      0(220⌶)¯33 36,(be 7 0 3 286265601 512 0),be 6 (2466250752×2*32) 3 35 0 0
-⍳
      0(220⌶)¯33 36,(be 7 0 3 286265601 512 0),be 6 (2466250752×2*32) 512 5 31 6 (2415919104×2*32) 2 64 0 0
 +/ ÷≢
      ⍝ forged records: an operator word that is none (a system operator not built, 13), a branch or unknown code as a function, ⌶ of a function, ∘ of two arrays, a train whose middle is an array
      b←{¯33 ¯92,(u 7 0 3 286265601 33280 0),u ⍵}
      ↑{0(220⌶)t b ⍵}¨(6 137 2 240 0 0)(6 137 2 13 0 0)(6 137 57 64 0 0)(6 137 1 0 0 0 0)(6 137 2 75 0 0)(6 137 512 56 512 4 527 1 4 527 2)(6 201 2 512 3 4 527 1)
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
11  Incoming array is invalid 
      ⍝ a wrong count word, a negative word, an operand that is missing or an array where a function must stand, a unit too many (INTERNAL ERROR), a record cut short
      ↑{0(220⌶)t b ⍵}¨(7 137 2 64 0 0 0)(6 137 ¯5 64 0 0)(6 137 512 64 0 0 0)(6 137 512 71 0 4 527 1 0)(6 137 2 64 0 0 0)(6 137 2 64 0)
11  Incoming array is invalid                   
11  Incoming array is invalid                   
11  Incoming array is invalid                   
11  Incoming array is invalid                   
99  Incoming array is invalid                   
11  Read function terminated early. End of file 
