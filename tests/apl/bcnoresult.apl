#! -q
      ⍝ a compiled dfn statement that calls a function giving no result goes on to the next statement, as from the tokens; a statement whose value is used keeps its VALUE ERROR; c… compiled, u… twins from their tokens
      ⎕FX 'noval' 'x←1' ⋄ ⎕FX 'mnv y' 'x←y' ⋄ ⎕FX 'y dnv z' 'x←y+z' ⋄ ⎕FX '{r}←shy y' 'r←y×2' ⋄ g←{a←⍵} ⋄ n←{⍵>0:noval ⋄ ⍵}
noval
mnv
dnv
shy
      c1←{noval ⋄ ⍵+1} ⋄ u1←{noval ⋄ ⍵+1}
      c2←{mnv ⍵ ⋄ ⍵+1} ⋄ u2←{mnv ⍵ ⋄ ⍵+1}
      c3←{⍺ dnv ⍵ ⋄ ⍵+1} ⋄ u3←{⍺ dnv ⍵ ⋄ ⍵+1}
      c4←{mnv¨⍵ ⋄ ⍵+1} ⋄ u4←{mnv¨⍵ ⋄ ⍵+1}
      c5←{shy ⍵ ⋄ ⍵+1} ⋄ u5←{shy ⍵ ⋄ ⍵+1}
      c6←{g ⍵ ⋄ ⍵+1} ⋄ u6←{g ⍵ ⋄ ⍵+1}
      c7←{n ⍵ ⋄ ⍵+1} ⋄ u7←{n ⍵ ⋄ ⍵+1}
      c8←{⍵>5:noval ⋄ ⍵>3:mnv ⍵ ⋄ ⍵>1:shy ⍵ ⋄ ⍵+1} ⋄ u8←{⍵>5:noval ⋄ ⍵>3:mnv ⍵ ⋄ ⍵>1:shy ⍵ ⋄ ⍵+1}
      c9←{⍵+1 ⋄ noval} ⋄ u9←{⍵+1 ⋄ noval}
      c10←{a←⍵ ⋄ noval} ⋄ u10←{a←⍵ ⋄ noval}
      c11←{a←⍵ ⋄ shy ⍵} ⋄ u11←{a←⍵ ⋄ shy ⍵}
      c12←{⍵=0:noval ⋄ mnv ⍵ ⋄ ∇ ⍵-1} ⋄ u12←{⍵=0:noval ⋄ mnv ⍵ ⋄ ∇ ⍵-1}
      c13←{⍵=0:noval ⋄ ∇ ⍵-1 ⋄ ⍵} ⋄ u13←{⍵=0:noval ⋄ ∇ ⍵-1 ⋄ ⍵}
      c14←{(noval) ⋄ ⍵} ⋄ u14←{(noval) ⋄ ⍵} ⋄ c15←{⍵:(noval) ⋄ 0} ⋄ u15←{⍵:(noval) ⋄ 0}
      ⍴¨2(400⌶)¨'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9' 'c10' 'c11' 'c12' 'c13' 'c14' 'c15'
 0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4  0 4 
      1(400⌶)'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9' 'c10' 'c11' 'c12' 'c13' 'c14' 'c15'
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⍝ the statement goes on, with the function's side effect done
      (c1 5)(u1 5)
6 6
      x←0 ⋄ (c2 5),x,(x←0)⊢u2 5 ⋄ x
6 0 6
5
      x←0 ⋄ (1 c3 5),x,(x←0)⊢1 u3 5 ⋄ x
6 0 6
6
      (c4 1 2)(u4 1 2)
 2 3  2 3 
      ⍝ a shy value nothing asks for goes too; a dfn's no value likewise
      (c5 5)(u5 5)
6 6
      (c6 5)(u6 5)
6 6
      (c7 5)(u7 5)
6 6
      (c7 ¯5)(u7 ¯5)
¯5 ¯5
      ⍝ a guard's body and the last statement give no value, which the caller may not use
      c8¨6 4 2 1
      u8¨6 4 2 1
      c8 6
      u8 6
      z←c8 6
VALUE ERROR: No result was provided when the context expected one
|      z←c8 6
|        ∧
      z←u8 6
VALUE ERROR: No result was provided when the context expected one
|      z←u8 6
|        ∧
      z←c8 2 ⋄ z
4
      z←u8 2 ⋄ z
4
      (c9 5)(u9 5)
6 6
      c10 5
      u10 5
      z←c10 5
VALUE ERROR: No result was provided when the context expected one
|      z←c10 5
|        ∧
      z←u10 5
VALUE ERROR: No result was provided when the context expected one
|      z←u10 5
|        ∧
      z←c11 5 ⋄ z
10
      z←u11 5 ⋄ z
10
      c11 5
      u11 5
      ⍝ recursion through a statement of no value, and a call whose value is used
      c12 3
      u12 3
      z←c12 3
VALUE ERROR: No result was provided when the context expected one
|      z←c12 3
|        ∧
      z←u12 3
VALUE ERROR: No result was provided when the context expected one
|      z←u12 3
|        ∧
      ⍝ a call of ∇ itself in a statement before the last is no tail call: when it gives no value the statement after it runs
      'c',c13 3
c 1
      'u',u13 3
u 1
      c13 0
      u13 0
      c14 5
VALUE ERROR: No result was provided when the context expected one
|      c14←{(noval) ⋄ ⍵} ⋄ u14←{(noval) ⋄ ⍵} ⋄ c15←{⍵:(noval) ⋄ 0} ⋄ u15←{⍵:(noval) ⋄ 0}
|            ∧
      u14 5
VALUE ERROR: No result was provided when the context expected one
|      c14←{(noval) ⋄ ⍵} ⋄ u14←{(noval) ⋄ ⍵} ⋄ c15←{⍵:(noval) ⋄ 0} ⋄ u15←{⍵:(noval) ⋄ 0}
|                                ∧
      c15 1
VALUE ERROR: No result was provided when the context expected one
|      c14←{(noval) ⋄ ⍵} ⋄ u14←{(noval) ⋄ ⍵} ⋄ c15←{⍵:(noval) ⋄ 0} ⋄ u15←{⍵:(noval) ⋄ 0}
|                                                      ∧
      u15 1
VALUE ERROR: No result was provided when the context expected one
|      c14←{(noval) ⋄ ⍵} ⋄ u14←{(noval) ⋄ ⍵} ⋄ c15←{⍵:(noval) ⋄ 0} ⋄ u15←{⍵:(noval) ⋄ 0}
|                                                                            ∧
      c15 0
0
      u15 0
0
      1+c1 5
7
      ⍝ a used value of none keeps its VALUE ERROR
      d1←{z←noval ⋄ ⍵} ⋄ d2←{1+mnv ⍵ ⋄ ⍵} ⋄ d3←{(shy ⍵),noval} ⋄ 1(400⌶)'d1' 'd2' 'd3'
0 0 0
      d1 5
VALUE ERROR: No result was provided when the context expected one
|      d1←{z←noval ⋄ ⍵} ⋄ d2←{1+mnv ⍵ ⋄ ⍵} ⋄ d3←{(shy ⍵),noval} ⋄ 1(400⌶)'d1' 'd2' 'd3'
|            ∧
      {z←noval ⋄ ⍵} 5
VALUE ERROR: No result was provided when the context expected one
|      {z←noval ⋄ ⍵}5
|         ∧
      d2 5
VALUE ERROR: No result was provided when the context expected one
|      d1←{z←noval ⋄ ⍵} ⋄ d2←{1+mnv ⍵ ⋄ ⍵} ⋄ d3←{(shy ⍵),noval} ⋄ 1(400⌶)'d1' 'd2' 'd3'
|                               ∧
      {1+mnv ⍵ ⋄ ⍵} 5
VALUE ERROR: No result was provided when the context expected one
|      {1+mnv ⍵ ⋄ ⍵}5
|         ∧
      d3 5
VALUE ERROR: No result was provided when the context expected one
|      d1←{z←noval ⋄ ⍵} ⋄ d2←{1+mnv ⍵ ⋄ ⍵} ⋄ d3←{(shy ⍵),noval} ⋄ 1(400⌶)'d1' 'd2' 'd3'
|                                                        ∧
      {(shy ⍵),noval} 5
VALUE ERROR: No result was provided when the context expected one
|      {(shy ⍵),noval}5
|               ∧
      ⍝ traditional functions, a call of no value before ⋄ and in a control structure
      ⎕FX 'r←t1 y' 'noval ⋄ mnv y ⋄ r←y+1' ⋄ ⎕FX 'r←t2 y' ':If y>0 ⋄ noval ⋄ :EndIf' 'shy y ⋄ r←y+1'
t1
t2
      ⍴¨2(400⌶)¨'t1' 't2'
 0 4  0 4 
      (t1 5)(t2 5)
6 6
      ⎕FX 'r←t3 y' 'r←noval ⋄ r←y'
t3
      ⍴2(400⌶)'t3'
0 4
      t3 5
VALUE ERROR: No result was provided when the context expected one
t3[1] r←noval ⋄ r←y
|        ∧
      ⍝ a call with arguments that gives no value in the last statement or a guard's body fails there when the caller wants a value, compiled as from the tokens; a niladic one leaves it to the caller
      h←{⍵:noval ⋄ 0}
      e1←{mnv ⍵} ⋄ e2←{⍵:mnv ⍵ ⋄ 0} ⋄ e3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ e4←{h ⍵} ⋄ e5←{⍵:mnv¨⍵ ⋄ 0} ⋄ e6←{⍵:noval ⋄ 0}
      v1←{mnv ⍵} ⋄ v2←{⍵:mnv ⍵ ⋄ 0} ⋄ v3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ v4←{h ⍵} ⋄ v5←{⍵:mnv¨⍵ ⋄ 0} ⋄ v6←{⍵:noval ⋄ 0}
      2(400⌶)¨'e1' 'e2' 'e3' 'e4' 'e5' 'e6'
      1(400⌶)'e1' 'e2' 'e3' 'e4' 'e5' 'e6' 'v1' 'v2'
1 1 1 1 1 1 0 0
      z←e1 1
VALUE ERROR: No result was provided when the context expected one
|      e1←{mnv ⍵} ⋄ e2←{⍵:mnv ⍵ ⋄ 0} ⋄ e3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ e4←{h ⍵} ⋄ e5←{⍵:mnv¨⍵ ⋄ 0} ⋄ e6←{⍵:noval ⋄ 0}
|          ∧
      z←v1 1
VALUE ERROR: No result was provided when the context expected one
|      v1←{mnv ⍵} ⋄ v2←{⍵:mnv ⍵ ⋄ 0} ⋄ v3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ v4←{h ⍵} ⋄ v5←{⍵:mnv¨⍵ ⋄ 0} ⋄ v6←{⍵:noval ⋄ 0}
|          ∧
      z←e2 1
VALUE ERROR: No result was provided when the context expected one
|      e1←{mnv ⍵} ⋄ e2←{⍵:mnv ⍵ ⋄ 0} ⋄ e3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ e4←{h ⍵} ⋄ e5←{⍵:mnv¨⍵ ⋄ 0} ⋄ e6←{⍵:noval ⋄ 0}
|                         ∧
      z←v2 1
VALUE ERROR: No result was provided when the context expected one
|      v1←{mnv ⍵} ⋄ v2←{⍵:mnv ⍵ ⋄ 0} ⋄ v3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ v4←{h ⍵} ⋄ v5←{⍵:mnv¨⍵ ⋄ 0} ⋄ v6←{⍵:noval ⋄ 0}
|                         ∧
      z←e3 1
VALUE ERROR: No result was provided when the context expected one
|      e1←{mnv ⍵} ⋄ e2←{⍵:mnv ⍵ ⋄ 0} ⋄ e3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ e4←{h ⍵} ⋄ e5←{⍵:mnv¨⍵ ⋄ 0} ⋄ e6←{⍵:noval ⋄ 0}
|                                              ∧
      z←v3 1
VALUE ERROR: No result was provided when the context expected one
|      v1←{mnv ⍵} ⋄ v2←{⍵:mnv ⍵ ⋄ 0} ⋄ v3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ v4←{h ⍵} ⋄ v5←{⍵:mnv¨⍵ ⋄ 0} ⋄ v6←{⍵:noval ⋄ 0}
|                                              ∧
      z←e4 1
VALUE ERROR: No result was provided when the context expected one
|      e1←{mnv ⍵} ⋄ e2←{⍵:mnv ⍵ ⋄ 0} ⋄ e3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ e4←{h ⍵} ⋄ e5←{⍵:mnv¨⍵ ⋄ 0} ⋄ e6←{⍵:noval ⋄ 0}
|                                                               ∧
      z←v4 1
VALUE ERROR: No result was provided when the context expected one
|      v1←{mnv ⍵} ⋄ v2←{⍵:mnv ⍵ ⋄ 0} ⋄ v3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ v4←{h ⍵} ⋄ v5←{⍵:mnv¨⍵ ⋄ 0} ⋄ v6←{⍵:noval ⋄ 0}
|                                                               ∧
      z←e5 1
VALUE ERROR: No result was provided when the context expected one
|      e1←{mnv ⍵} ⋄ e2←{⍵:mnv ⍵ ⋄ 0} ⋄ e3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ e4←{h ⍵} ⋄ e5←{⍵:mnv¨⍵ ⋄ 0} ⋄ e6←{⍵:noval ⋄ 0}
|                                                                            ∧
      z←v5 1
VALUE ERROR: No result was provided when the context expected one
|      v1←{mnv ⍵} ⋄ v2←{⍵:mnv ⍵ ⋄ 0} ⋄ v3←{⍵:1 dnv ⍵ ⋄ 0} ⋄ v4←{h ⍵} ⋄ v5←{⍵:mnv¨⍵ ⋄ 0} ⋄ v6←{⍵:noval ⋄ 0}
|                                                                            ∧
      z←e6 1
VALUE ERROR: No result was provided when the context expected one
|      z←e6 1
|        ∧
      z←v6 1
VALUE ERROR: No result was provided when the context expected one
|      z←v6 1
|        ∧
      e2 1
      v2 1
      (z←e2 0)(z←v2 0)
0 0
