#! -q
      ⍝ a niladic function, method or property read reached through a namespace or an instance signals an error into the line: the caret stands under the call (the access's first token), as under a plain niladic name, never where an earlier statement (x←) left it
      'ns'⎕NS'' ⋄ 'ns.sub'⎕NS'' ⋄ ⎕FX 'sig' '⎕SIGNAL 11' ⋄ ns.⎕FX 'sig' '⎕SIGNAL 11' ⋄ ns.sub.⎕FX 'sig' '⎕SIGNAL 11' ⋄ ns.⎕FX 'noval' 'y←1'
sig
sig
sig
noval
      ⎕FIX ':Class C' ':Property Keyed Default K' ':Access Public' '∇r←Get a' '⎕SIGNAL 11' '∇' ':EndProperty' ':Property Numbered N' ':Access Public' '∇r←Shape' 'r←4' '∇' '∇r←Get a' '⎕SIGNAL 11' '∇' ':EndProperty' ':Property P' ':Access Public' '∇r←get' '⎕SIGNAL 11' '∇' ':EndProperty' '∇m' ':Access Public' '⎕SIGNAL 11' '∇' '∇nores' ':Access Public' 'y←1' '∇' ':EndClass'
      inst←⎕NEW C
      x←⍳3 ⋄ sig
DOMAIN ERROR
|      x←⍳3 ⋄ sig
|             ∧
      x←⍳3 ⋄ ns.sig
DOMAIN ERROR
|      x←⍳3 ⋄ ns.sig
|             ∧
      x←⍳3 ⋄ #.ns.sig
DOMAIN ERROR
|      x←⍳3 ⋄ #.ns.sig
|             ∧
      x←⍳3 ⋄ (ns).sig
DOMAIN ERROR
|      x←⍳3 ⋄ (ns).sig
|             ∧
      x←⍳3 ⋄ (ns ns).sig
DOMAIN ERROR
|      x←⍳3 ⋄ (ns ns).sig
|             ∧
      x←⍳3 ⋄ ns.sub.sig
DOMAIN ERROR
|      x←⍳3 ⋄ ns.sub.sig
|             ∧
      x←⍳3 ⋄ ns.(sig)
DOMAIN ERROR
|      x←⍳3 ⋄ ns.(sig)
|                 ∧
      x←⍳3 ⋄ 1+ns.sig+2
DOMAIN ERROR
|      x←⍳3 ⋄ 1+ns.sig+2
|               ∧
      x←⍳3 ⋄ 2 ns.sig
DOMAIN ERROR
|      x←⍳3 ⋄ 2 ns.sig
|               ∧
      x←⍳3 ⋄ inst.m
DOMAIN ERROR
|      x←⍳3 ⋄ inst.m
|             ∧
      x←⍳3 ⋄ (inst inst).m
DOMAIN ERROR
|      x←⍳3 ⋄ (inst inst).m
|             ∧
      x←⍳3 ⋄ inst.(m)
DOMAIN ERROR
|      x←⍳3 ⋄ inst.(m)
|                   ∧
      x←⍳3 ⋄ inst.P
DOMAIN ERROR
|      x←⍳3 ⋄ inst.P
|             ∧
      x←⍳3 ⋄ (inst inst).P
DOMAIN ERROR
|      x←⍳3 ⋄ (inst inst).P
|             ∧
      x←⍳3 ⋄ inst.K[2]
DOMAIN ERROR
|      x←⍳3 ⋄ inst.K[2]
|             ∧
      x←⍳3 ⋄ inst.N[2]
DOMAIN ERROR
|      x←⍳3 ⋄ inst.N[2]
|             ∧
      x←⍳3 ⋄ 1+inst.N[2]
DOMAIN ERROR
|      x←⍳3 ⋄ 1+inst.N[2]
|               ∧
      ⍝ a default property read by indexing the instance points at the bracket, as an index error does
      x←⍳3 ⋄ inst[2]
DOMAIN ERROR
|      x←⍳3 ⋄ inst[2]
|                 ∧
      ⍝ a name the session namespace lacks: its VALUE ERROR points at it
      x←⍳3 ⋄ ⎕SE.sig
VALUE ERROR: Undefined name: sig
|      x←⍳3 ⋄ ⎕SE.sig
|                 ∧
      ⍝ errors of the call itself: no result where one is wanted, a keyed property read without an index
      x←⍳3 ⋄ 1+ns.noval
VALUE ERROR: No result was provided when the context expected one
|      x←⍳3 ⋄ 1+ns.noval
|               ∧
      x←⍳3 ⋄ 1+(ns ns).noval
VALUE ERROR
|      x←⍳3 ⋄ 1+(ns ns).noval
|               ∧
      x←⍳3 ⋄ 1+inst.nores
VALUE ERROR: No result was provided when the context expected one
|      x←⍳3 ⋄ 1+inst.nores
|               ∧
      x←⍳3 ⋄ 1+(inst inst).nores
VALUE ERROR
|      x←⍳3 ⋄ 1+(inst inst).nores
|               ∧
      x←⍳3 ⋄ inst.K
NONCE ERROR
|      x←⍳3 ⋄ inst.K
|             ∧
      ⍝ the same in functions: c… made compiled where they can be (a dotted name keeps a function from its tokens), u… from their tokens; both point at the call
      ⎕FX¨('r←c1;x' 'x←⍳3 ⋄ r←sig')('r←u1;x' 'x←⍳3 ⋄ r←sig')('r←c2;x' 'x←⍳3 ⋄ r←ns.sig')('r←u2;x' 'x←⍳3 ⋄ r←ns.sig')('r←c3;x' 'x←⍳3 ⋄ r←#.ns.sig')('r←u3;x' 'x←⍳3 ⋄ r←#.ns.sig')
 c1  u1  c2  u2  c3  u3 
      ⎕FX¨('r←c4;x' 'x←⍳3 ⋄ r←(ns ns).sig')('r←u4;x' 'x←⍳3 ⋄ r←(ns ns).sig')('r←c5;x' 'x←⍳3 ⋄ r←ns.sub.sig')('r←u5;x' 'x←⍳3 ⋄ r←ns.sub.sig')('r←c6;x' 'x←⍳3 ⋄ r←inst.m')('r←u6;x' 'x←⍳3 ⋄ r←inst.m')
 c4  u4  c5  u5  c6  u6 
      ⎕FX¨('r←c7;x' 'x←⍳3 ⋄ r←inst.P')('r←u7;x' 'x←⍳3 ⋄ r←inst.P')('r←c8;x' 'x←⍳3 ⋄ r←inst.K[2]')('r←u8;x' 'x←⍳3 ⋄ r←inst.K[2]')('r←c9;x' 'x←⍳3 ⋄ r←inst[2]')('r←u9;x' 'x←⍳3 ⋄ r←inst[2]')
 c7  u7  c8  u8  c9  u9 
      {}2(400⌶)¨'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9'
      1(400⌶)'c1' 'c2' 'c3' 'c4' 'c5' 'c6' 'c7' 'c8' 'c9'
1 0 0 0 0 0 0 0 1
      c1
DOMAIN ERROR
c1[1] x←⍳3 ⋄ r←sig
|               ∧
      u1
DOMAIN ERROR
u1[1] x←⍳3 ⋄ r←sig
|               ∧
      c2
DOMAIN ERROR
c2[1] x←⍳3 ⋄ r←ns.sig
|               ∧
      u2
DOMAIN ERROR
u2[1] x←⍳3 ⋄ r←ns.sig
|               ∧
      c3
DOMAIN ERROR
c3[1] x←⍳3 ⋄ r←#.ns.sig
|               ∧
      u3
DOMAIN ERROR
u3[1] x←⍳3 ⋄ r←#.ns.sig
|               ∧
      c4
DOMAIN ERROR
c4[1] x←⍳3 ⋄ r←(ns ns).sig
|               ∧
      u4
DOMAIN ERROR
u4[1] x←⍳3 ⋄ r←(ns ns).sig
|               ∧
      c5
DOMAIN ERROR
c5[1] x←⍳3 ⋄ r←ns.sub.sig
|               ∧
      u5
DOMAIN ERROR
u5[1] x←⍳3 ⋄ r←ns.sub.sig
|               ∧
      c6
DOMAIN ERROR
c6[1] x←⍳3 ⋄ r←inst.m
|               ∧
      u6
DOMAIN ERROR
u6[1] x←⍳3 ⋄ r←inst.m
|               ∧
      c7
DOMAIN ERROR
c7[1] x←⍳3 ⋄ r←inst.P
|               ∧
      u7
DOMAIN ERROR
u7[1] x←⍳3 ⋄ r←inst.P
|               ∧
      c8
DOMAIN ERROR
c8[1] x←⍳3 ⋄ r←inst.K[2]
|               ∧
      u8
DOMAIN ERROR
u8[1] x←⍳3 ⋄ r←inst.K[2]
|               ∧
      c9
DOMAIN ERROR
c9[1] x←⍳3 ⋄ r←inst[2]
|                   ∧
      u9
DOMAIN ERROR
u9[1] x←⍳3 ⋄ r←inst[2]
|                   ∧
      )reset
      ⍝ a dfn made compiled counts as the function an error is signalled into (and out of), as one from its tokens does
      cd←{x←⍳3 ⋄ sig ⋄ 0} ⋄ ud←{x←⍳3 ⋄ sig ⋄ 0} ⋄ cs←{x←⍳3 ⋄ ⎕SIGNAL 11} ⋄ us←{x←⍳3 ⋄ ⎕SIGNAL 11}
      ⎕FX¨('r←ct;x' 'x←⍳3 ⋄ r←cs 0')('r←ut;x' 'x←⍳3 ⋄ r←us 0')
 ct  ut 
      ⍴¨2(400⌶)¨'cd' 'cs'
 0 4  0 4 
      1(400⌶)'cd' 'cs'
1 1
      cd 0
DOMAIN ERROR
|      cd←{x←⍳3 ⋄ sig ⋄ 0} ⋄ ud←{x←⍳3 ⋄ sig ⋄ 0} ⋄ cs←{x←⍳3 ⋄ ⎕SIGNAL 11} ⋄ us←{x←⍳3 ⋄ ⎕SIGNAL 11}
|                 ∧
      ud 0
DOMAIN ERROR
|      cd←{x←⍳3 ⋄ sig ⋄ 0} ⋄ ud←{x←⍳3 ⋄ sig ⋄ 0} ⋄ cs←{x←⍳3 ⋄ ⎕SIGNAL 11} ⋄ us←{x←⍳3 ⋄ ⎕SIGNAL 11}
|                                       ∧
      ct
DOMAIN ERROR
ct[1] x←⍳3 ⋄ r←cs 0
|               ∧
      ut
DOMAIN ERROR
ut[1] x←⍳3 ⋄ r←us 0
|               ∧
      cs 0
DOMAIN ERROR
|      cs 0
|      ∧
      us 0
DOMAIN ERROR
|      us 0
|      ∧
