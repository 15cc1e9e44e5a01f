#! -q
      )ns ns1
#.ns1
      )ns ns2
#.ns2
      ns1.f←{⍵+1} ⋄ ns2.f←{⍵×10}
      ns1.h←- ⋄ ns2.h←÷
      ns1.f 3
4
      (ns1 ns2).f 3
4 30
      (ns1 ns2).f 3 4
4 40
      (ns1 ns2).h 4
¯4 0.25
      10(ns1 ns2).h 4 5
6 2
      (ns1 ns2).h¨⊂4 5
 ¯4 0.2 
      (2 1⍴ns1 ns2).h 4
¯4   
 0.25
      (2 1⍴ns1 ns2).h 2 1⍴4 5
¯4  
 0.2
      (ns1 ns2 ns1).f 1 2 3
2 20 4
      (ns1 ns2).f 3 4 5
LENGTH ERROR
|      (ns1 ns2).f 3 4 5
|      ∧
      (2 1⍴ns1 ns2).f 1 2
RANK ERROR
|      (2 1⍴ns1 ns2).f 1 2
|      ∧
      (ns1 ns2).f ⍬
LENGTH ERROR
|      (ns1 ns2).f ⍬
|      ∧
      g←(ns1 ns2).f
      g 5 6
6 60
      (ns1 ns2).f¨3 4
 4 30  5 40 
      +/(ns1 ns2).f 3
34
      ((ns1 ns2).f)⍣2⊢1
3 100
      ns2.f←{⍺,⍵}
      1 2(ns1 ns2).f 3
4  2 3 
      ns1.w←{⎕IO} ⋄ ns2.w←{⎕IO} ⋄ ns1.⎕IO←0
      (ns1 ns2).w 0
0 1
      A←1 2
      ((ns1 ns2).f A)←3 4
SYNTAX ERROR
|      ((ns1 ns2).f A)←3 4
|                     ∧
      A
1 2
      ns1.m←1 ⋄ ns2.m←{⍵}
      (ns1 ns2).m 3
SYNTAX ERROR
|      (ns1 ns2).m 3
|                ∧
      (ns1 ns2).f.x
SYNTAX ERROR
|      (ns1 ns2).f.x
|                ∧
      f←,[1] ⋄ (2 2⍴⍳4)f 5 6
1 2
3 4
5 6
      g←-[1] ⋄ g 5
SYNTAX ERROR
|      g←-[1] ⋄ g 5
|               ∧
      1 2 ⊃[1] 3
SYNTAX ERROR
|      1 2⊃[1]3
|         ∧
      h←+/[1] ⋄ h 2 3⍴⍳6
5 7 9
      (⊂2 2⍴⍳4)(,[1])¨⊂5 6
 1 2 
 3 4 
 5 6 
      )ns da
#.da
      )ns db
#.db
      da.v←1 ⋄ db.v←2 ⋄ da.w←10 ⋄ db.w←20
      (da db).(v+w)
11 22
      (da db).(v w)
 1 10  2 20 
      (2 2⍴da db).(v×w)
10 40
10 40
      da.f←{⍵+v} ⋄ db.f←{⍵×v}
      (da db).(f) 5
6 10
      (da db).(f 5)
6 10
      (da db).(f∘f) 5
7 20
      (da db).({⍵,v}¨⍳w÷10)
  1 1    1 2  2 2  
      c←da db
      c.(v,w)
 1 10  2 20 
      (⊂da).(v+w)
11
      da.u←'x'
      (da db).(u)
VALUE ERROR: Undefined name: u
|      (da db).(u)
|               ∧
      (da db).(f v)
2 4
      (da db).(v+⍬)
    
      (da db).(÷0)
DOMAIN ERROR: Divide by zero
|      (da db).(÷0)
|               ∧
      v
VALUE ERROR: Undefined name: v
|      v
|      ∧
      ⊃(0⍴c).(v)
0
      (da db).(v)←3 ⋄ da.v db.v
3 3
      (da db).(v)←1 2 ⋄ da.v db.v
1 2
      (da db).(v f)
SYNTAX ERROR: Missing right argument
|      (da db).(v f)
|                 ∧
      (da db).({⍵=0:v ⋄ ∇⍵-1}1000)
1 2
      )ns oa
#.oa
      )ns ob
#.ob
      oa.op←{⍺⍺ ⍵} ⋄ ob.op←{⍺⍺⍺⍺ ⍵}
      oa.dop←{⍺⍺ ⍵⍵ ⍵} ⋄ ob.dop←{⍵⍵ ⍺⍺ ⍵}
      -(oa ob).op 3
¯3 3
      -(oa ob).op 3 4
¯3 4
      (-(oa ob).op) 5
¯5 5
      +/(oa ob).op 1 2 3
LENGTH ERROR
|      +/(oa ob).op 1 2 3
|      ∧
      -(oa ob).dop÷ 4
¯0.25 ¯0.25
      {⍵+1}(oa ob).op 3
4 5
      {⍵×2}(oa ob).dop{⍵+1} 3
8 7
      2 {⍺×⍵}(oa ob).op 3
VALUE ERROR
|      2{⍺×⍵}(oa ob).op 3
|        ∧
      ob.dop←{⍵}
      (oa ob).dop
SYNTAX ERROR
|      (oa ob).dop
|              ∧
      -(2 2⍴oa ob).op 2 2⍴1 2 3 4
¯1 2
¯3 4
      {⍵=0:0 ⋄ ∇⍵-1}(oa ob).op 3
0 0
      ⍴(0⍴c).v
0
      1↑(0⍴c).v
0
      ⍴(0⍴c).f 3
0
      ⊃(0⍴c).f 3
0
      (0⍴⊂1 2).v
SYNTAX ERROR
|      (0⍴⊂1 2).v
|             ∧
      )ns pa
#.pa
      )ns pb
#.pb
      pa.k←1 ⋄ pb.k←2 ⋄ pa.n←pb ⋄ pb.n←pa
      (pa pb).n.(k)
2 1
      (pa pb).n.n.(k×10)
10 20
      (pa pb).(n).k
2 1
      (pa pb).(n).(n).(k)
1 2
      (pa pb).(n).k←5 6 ⋄ pa.k pb.k
6 5
      (pa pb).n.(k)←7 8 ⋄ pa.k pb.k
8 7
      (pa pb).(n).k←5 6
      (pa pb).(n n).k
SYNTAX ERROR
|      (pa pb).(n n).k
|                  ∧
      (pa pb).k.(k)
SYNTAX ERROR
|      (pa pb).k.(k)
|              ∧
      pa.f←{⍵+1} ⋄ pb.f←{⍵×10}
      (pa pb).n.(f) 3
30 4
      g←(pa pb).(n).f ⋄ g 5 6
50 7
      -(oa ob).(op) 3
¯3 3
      -oa.op 3
¯3
      -oa.(op) 3
¯3
      h←ob.op ⋄ -h 3
3
      ⍝ an operator and a function (ob.dop←{⍵}) make no array
      -(oa ob).(dop)÷ 4
SYNTAX ERROR
|      -(oa ob).(dop)÷4
|                   ∧
      ⍝ a dyadic operator alone in the parentheses of a segment
      )ns qa
#.qa
      )ns qb
#.qb
      qa.dop←{⍺⍺ ⍵⍵ ⍵} ⋄ qb.dop←{⍵⍵ ⍺⍺ ⍵}
      -(qa qb).(dop)÷4
¯0.25 ¯0.25
      -qa.(dop)÷4
¯0.25
      {⍵×2}(qa qb).(dop){⍵+1} 3
8 7
      (qa qb).(dop)
SYNTAX ERROR
|      (qa qb).(dop)
|      ∧
      -(qa qb).(-dop)÷4
SYNTAX ERROR
|      -(qa qb).(-dop)÷4
|                 ∧
      -(dop)÷4
VALUE ERROR: Undefined name: dop
|      -(dop)÷4
|        ∧
      ⍝ an operator reached through a member access runs in its namespace
      v←'in root' ⋄ qa.v←'in qa' ⋄ qb.v←'in qb'
      qa.op←{⍺⍺ v} ⋄ qb.op←{⍺⍺ v} ⋄ qa.dv←{v,⍺⍺ ⍵⍵ ⍵}
      ⊢qa.op 0
in qa
      ⊢(qa qb).op 0
 in qa  in qb 
      ⊢(qa qb).(op) 0
 in qa  in qb 
      {⍵}qa.dv{'!'} 0
in qa!
      h←qb.op ⋄ ⊢h 0
in qb
      v
in root
      qa.deep←{⍺⍺{⍺⍺ v}0} ⋄ ⊢qa.deep 0
in qa
      qa.bad←{⍺⍺ ÷0} ⋄ ⊢qa.bad 0
DOMAIN ERROR: Divide by zero
|      qa.bad←{⍺⍺÷0} ⋄ ⊢qa.bad 0
|                ∧
      →
      v
in root
      (pa pb).((#.pa #.pb).(k))
 6 5  6 5 
      (pa pb).n.((#.pa #.pb).k+10×k)
 56 55  66 65 
      (pa pb).(n).(k÷0)
DOMAIN ERROR: Divide by zero
|      (pa pb).(n).(k÷0)
|                    ∧
