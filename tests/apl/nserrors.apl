#! -q
      v←7
      )ns w.##.v.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p.p
LIMIT ERROR
      ⎕EN
10
      v
7
      w
VALUE ERROR: Undefined name: w
|      w
|      ∧
      )ns
#
      ⎕BASE.x
DOMAIN ERROR
|      ⎕BASE.x
|      ∧
      'ns'⎕NS''
      ns.⎕BASE.x
SYNTAX ERROR
|      ns.⎕BASE.x
|         ∧
      ⍴⎕INSTANCES ns
0
      ⎕CLASS ns
NONCE ERROR
|      ⎕CLASS ns
|      ∧
      ⎕CLASS 1
DOMAIN ERROR
|      ⎕CLASS 1
|      ∧
      ns ⎕CLASS ns
DOMAIN ERROR
|      ns ⎕CLASS ns
|         ∧
