#! -q
      ⍝ a global trap beyond a search's function: the error goes back to the
      ⍝ search's caller, where the trap takes it; no input is lost after it
      ⎕TRAP←11 'E' '''trapped'''
      'a'⎕R{÷0}'abc'
trapped
      'a'⎕S{÷0}'abc'
trapped
      ⎕FX 'r←inv x' 'r←÷x'
inv
      'a'⎕R{inv 0}'abc'
trapped
      )SI
      1+1
2
      ⍝ in a function, the trap takes the search's error on the function's line
      ⎕FX 'r←p' 'r←''a''⎕R{÷0}''abc''' 'r←''not here'''
p
      p
trapped
      )SI
p[1]*
      )RESET
      ⍝ 800⌶'s function: the trap does not reach it; its error is reported there
      800⌶'inv' 0
DOMAIN ERROR: Divide by zero
inv[1] r←÷x
|         ∧
      )SI
      ⍝ "C" cuts nothing beyond the search: the caller's trap takes the error
      ⎕TRAP←11 'C' '''cut'''
      'a'⎕R{÷0}'abc'
cut
      'a'⎕R{inv 0}'abc'
cut
      )SI
      ⍝ a localised trap beyond the search
      ⎕TRAP←0⍴⎕TRAP
      ⎕FX 'r←loc;⎕TRAP' '⎕TRAP←11 ''C'' ''r←''''cut in loc'''' ⋄ →0''' 'r←''a''⎕S{÷0}''xa'''
loc
      loc
cut in loc
      ⍝ a :Trap beyond the search
      ⎕FX 'r←g' ':Trap 11' 'r←''a''⎕R{÷0}''abc''' ':Else' 'r←''caught '',⎕DMX.EM' ':EndTrap'
g
      g
caught DOMAIN ERROR
      ⍝ traps inside the search's function stay its own
      ⎕FX 'r←h x;⎕TRAP' '⎕TRAP←11 ''E'' ''→E''' 'r←÷x' '→0' 'E:r←''inner'''
h
      'a'⎕R{h 0}'abc'
innerbc
      'b'⎕S{h 0}'abc'
 inner 
      800⌶'h' 0
inner
      ⎕FX 'r←k x' ':Trap 11' 'r←÷x' ':Else' 'r←''ktrap''' ':EndTrap'
k
      'a'⎕R{k 0}'abc'
ktrapbc
      'a'⎕R{{0::'guard' ⋄ ÷⍵}0}'abc'
guardbc
      ⍝ a trap's expression that does not resume leaves the function
      ⍝ suspended above the search, which goes on when it returns
      ⎕FX 'r←n x;⎕TRAP' '⎕TRAP←11 ''E'' ''r←''''ntrap''''''' 'r←÷x'
n
      ⎕FX 'r←m x;⎕TRAP' '⎕TRAP←11 ''C'' ''r←''''mcut''''''' 'r←÷x'
m
      'a'⎕R{n 0}'abc'
      )SI
n[2]*
{}[0]
      →3
ntrapbc
      )SI
      'a'⎕S{m 0}'xa'
      )SI
m[2]*
{}[0]
      →3
 mcut 
      )SI
      'a'⎕R{n 0}'abc'
      →
      )SI
      ⍝ 800⌶ cannot leave its function suspended: the call ends, no result
      800⌶'n' 0
      )SI
      ⍝ a dfn's trap whose expression has no function left to run in: the
      ⍝ search ends with the error, reported on the caller's line
      'a'⎕R{⎕TRAP←11 'E' '''x''' ⋄ ÷0}'abc'
DOMAIN ERROR: Divide by zero
|      'a'⎕R{⎕TRAP←11 'E' '''x''' ⋄ ÷0}'abc'
|           ∧
      )SI
      ⍝ and the caller's own trap then takes it
      ⎕TRAP←11 'E' '''outer'''
      'a'⎕R{⎕TRAP←11 'E' '''x''' ⋄ ÷0}'abc'
outer
      ⍝ a global trap in the session above a suspended search's function
      ⎕TRAP←0⍴⎕TRAP
      'a'⎕R{inv 0}'abc'
DOMAIN ERROR: Divide by zero
inv[1] r←÷x
|         ∧
      ⎕TRAP←(11 'E' '''above''')
      →⎕LC
above
      )SI
inv[1]*
{}[0]
      →
      2+2
4
