#! -q
      ⍝ 400⌶ with a namespace: its quadNC, quadAT and getValue give the classes of non-local names, and values taken as constants
      svc←⎕NS''
      svc.quadNC←{(3.2 4.2 3.2 2.1 2.1 0)[((,'g')'op'(,'n')(,'k')(,'v'))⍳⊂⍵]}
      svc.quadAT←{⍵≡,'n':(1 0 0)0 0 '' ⋄ ⍵≡'op':(1 1 2)0 0 '' ⋄ (1 1 0)0 0 ''}
      svc.getValue←{⍵≡,'k':10 ⋄ ⍬}
      g←{⍵×2} ⋄ k←100 ⋄ v←5 ⋄ ⎕FX 'r←n' 'r←7' ⋄ op←{⍺⍺ ⍵⍵ ⍵}
n
      f1←{(g ⍵)+k} ⋄ f2←{n+⍵} ⋄ f3←{g op g ⍵} ⋄ f4←{v+⍵} ⋄ f5←{q+⍵}
      svc(400⌶)'f1'
      ⍝ k was taken as the constant 10 that getValue gave; v, for which it gave ⍬, is read when the code runs
      (1(400⌶)'f1')(f1 3)
1 16
      svc(400⌶)'f2' 'f3' 'f4'
                 
      (f2 1)(f3 1)(f4 1)
8 4 6
      v←50 ⋄ f4 1
51
      ⍝ a name the services do not know is undefined
      svc(400⌶)'f5'
16 0 0  Undefined name: q 
      ⍝ without the services (or without quadAT) classes stay unknown
      (⎕NS'')(400⌶)'f5'
16 0 0  Undefined name: q 
      s2←⎕NS'' ⋄ s2.quadNC←{3.2} ⋄ f6←{g ⍵}
      s2(400⌶)'f6'
16 0 0  Undefined name: g 
      ⍝ a service that fails is reported and leaves the class unknown
      s3←⎕NS'' ⋄ s3.⎕FX 'r←quadNC x' 'r←÷0'
quadNC
      s3(400⌶)'f6'
DOMAIN ERROR: Divide by zero
quadNC[1] r←÷0
|            ∧
16 0 0  Undefined name: g 
      ⍝ a failing service written on the line that compiles: the rest of the line runs on from the compile
      s4←⎕NS'' ⋄ s4.quadNC←{÷0} ⋄ f7←{g ⍵}
      s4.quadNC←{÷0} ⋄ s4(400⌶)'f7' ⋄ 'next'
DOMAIN ERROR: Divide by zero
|      s4.quadNC←{÷0} ⋄ s4(400⌶)'f7' ⋄ 'next'
|                 ∧
16 0 0  Undefined name: g 
next
      ⎕FX 'r←comp' 'r←0 ⋄ s4.quadNC←{÷0} ⋄ r←⍴s4(400⌶)''f7'' ⋄ r,←1'
comp
      comp
DOMAIN ERROR: Divide by zero
comp[1] r←0 ⋄ s4.quadNC←{÷0} ⋄ r←⍴s4(400⌶)'f7' ⋄ r,←1
|                         ∧
1 4 1
      ⍝ the names of a matrix, each compiled in turn
      ⍴svc(400⌶)↑'f6' 'f5'
2
      ⍝ a compile with services that fails puts the outer services back: later compiles ask none
      ns←⎕NS'' ⋄ ns.quadNC←{⎕NC⍵} ⋄ x←5 ⋄ gx←{⍵×x}
      {0::⎕EN ⋄ ns(400⌶)1 2 3}⍬
11
      {0::⎕EN ⋄ ns(400⌶)2 2 2⍴'gx'}⍬
4
      2(400⌶)'gx'
