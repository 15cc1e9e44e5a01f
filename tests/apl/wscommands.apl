#! -q
      ⎕FX 'r←Alpha' 'r←1'
Alpha
      ⎕FX 'r←Beta' 'r←2'
Beta
      ⎕FX 'r←LongName' 'r←3'
LongName
      ⎕FX 'r←Zeta' 'r←4'
Zeta
      d←{⍵} ⋄ op←{⍺⍺ ⍵} ⋄ ns←⎕NS '' ⋄ 'n2' ⎕NS '' ⋄ v←1 ⋄ Bv←2
      )FNS
Alpha   Beta    LongName        Zeta    d       
      )FNS B
Beta    LongName        Zeta    d       
      )FNS LongName
LongName        Zeta    d       
      )FNS ⍵
      )VARS
Bv      v       
      )OPS
op      
      )OBS
n2      ns      
      )OBJECTS
n2      ns      
      )CLASSES
      )FNS [
d       
      n2.⎕FX 'r←inner' 'r←1'
inner
      )CS n2
#.n2
      )FNS
inner   
      )VARS
      )CS
#
      ⍝ a variable that refers to a namespace is entered too
      ns.w←1
      )CS ns
#.[Namespace]
      )VARS
w       
      )CS
#
      ⎕PW←42
      ⎕FX 'r←Eta' 'r←5'
Eta
      )FNS
Alpha   Beta    Eta     LongName        
Zeta    d       
      )ERASE Alpha Beta LongName Zeta Eta d op ns n2 v Bv
      )FNS
      )VARS
      ⎕FX 'L;A' 'A←''local''' '÷0'
L
      A←'global' ⋄ B←1
      L
DOMAIN ERROR: Divide by zero
L[2] ÷0
     ∧
      )VARS
A       B       
      A
local
      )RESET
      )ERASE A
      L
DOMAIN ERROR: Divide by zero
L[2] ÷0
     ∧
      )VARS
B       
      )ERASE A
not found A
      )VARS
B       
      A
local
      ⎕FX 'F' 'BETA:G'
F
      ⎕FX 'G' '÷0'
G
      ALPHA←1 ⋄ GAMMA←3
      F
DOMAIN ERROR: Divide by zero
G[1] ÷0
     ∧
      )ERASE ALPHA BETA GAMMA nosuch
not erased BETA
not found nosuch
      ⎕NC 'ALPHA' 'GAMMA' 'BETA'
0 0 1
      )SI
G[1]*
F[1]
L[2]*
      )RESET
      ⎕EX 'F' 'G'
      ⎕FX 'F' 'G'
F
      ⎕FX 'G' '÷0'
G
      ⎕FX 'H' '1' '2÷0'
H
      F
DOMAIN ERROR: Divide by zero
G[1] ÷0
     ∧
      )SI
G[1]*
F[1]
      )SI 1
G[1]*
      )SI ¯1
F[1]
      )SI 0
      )SI 5
G[1]*
F[1]
      )SI 1 2
invalid parameter
      H
1
DOMAIN ERROR: Divide by zero
H[2] 2÷0
|      ∧
      )SI
H[2]*
G[1]*
F[1]
      )SI 2
H[2]*
G[1]*
      )SI ¯2
G[1]*
F[1]
      )RESET 5
      )RESET ¯4
      )SI
H[2]*
G[1]*
F[1]
      )RESET 1
      )SI
G[1]*
F[1]
      )RESET ¯1
      )SI
F[1]*
      F
DOMAIN ERROR: Divide by zero
G[1] ÷0
     ∧
      H
1
DOMAIN ERROR: Divide by zero
H[2] 2÷0
|      ∧
      )RESET
      )SI
      ⎕LC

      )SIC 1
      )RESET x
invalid parameter
      ⎕FX 'L2;A;B' 'A←''local''' '÷0'
L2
      ⎕FX 'r←M x;Q' 'Q←1' 'r←L2'
M
      M 1
DOMAIN ERROR: Divide by zero
L2[2] ÷0
|      ∧
      )SINL
L2[2]*  A       B
M[2]    Q       x       r
      )SINL ¯1
M[2]    Q       x       r
      )SINL 0
      )SINL x
invalid parameter
