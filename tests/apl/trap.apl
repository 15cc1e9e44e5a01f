#! -q
      ⍝ "E" runs its expression where the error happened; ⎕DMX is filled first.
      ⎕TRAP←11 'E' '''trapped'''
      ÷0
trapped
      ⎕TRAP←11 'E' '⎕DMX.Message'
      1÷0
Divide by zero
      ⎕TRAP←0 'E' '⎕EN'
      ⍳¯1
11
      (⍳3)[4]
3
      ⍝ "C" cuts back to the level that set the value first: at the session, the base.
      ⎕TRAP←11 'C' '''cut'''
      {÷⍵}0
cut
      ⍝ "S" stops as if nothing were trapped; "N" lets the search go on.
      ⎕TRAP←(0 1000)'S'
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕TRAP←11 'N'
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕TRAP←(11 'N')(11 'E' '''second item''')
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⍝ A trap expression that fails is reported.
      ⎕TRAP←11 'E' '÷0'
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⎕TRAP←0⍴⎕TRAP
      ⍝ An error guard's ⎕TRAP shadows the session's while its dfn runs.
      ⎕TRAP←11 'E' '''session'''
      {3::'guard' ⋄ ÷⍵}0
session
      {11::'guard' ⋄ ÷⍵}0
guard
      ⎕TRAP←0⍴⎕TRAP
      ⍝ In a function: "E" goes to a label where the error happened.
      ⎕FX 'r←f x;⎕TRAP' '⎕TRAP←11 ''E'' ''→ERR''' 'r←÷x' '→0' 'ERR:r←''err'''
f
      f 0
err
      f 2
0.5
      ⍝ "C" first cuts back to the function that set it.
      ⎕FX 'r←h x' 'r←÷x'
h
      ⎕FX 'r←g x;⎕TRAP' '⎕TRAP←11 ''C'' ''→ERR''' 'r←h x' '→0' 'ERR:r←''cut'',⍕⎕EN'
g
      g 0
cut11
      ⍝ An inner function's "N" lets the outer function's trap take the error.
      ⎕FX 'r←inner x;⎕TRAP' '⎕TRAP←11 ''N''' 'r←÷x'
inner
      ⎕FX 'r←outer x;⎕TRAP' '⎕TRAP←11 ''C'' ''→ERR''' 'r←inner x' '→0' 'ERR:r←''outer'''
outer
      outer 0
outer
      ⍝ The session's ⎕TRAP was localised by each of them.
      ⍴⎕TRAP
0
