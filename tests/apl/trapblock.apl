#! -q
      ⍝ :Trap runs its :Else clause on an error it names, with ⎕EN set.
      ⎕FX 'r←undef' ':Trap 6' 'r←foo' ':Else' 'r←⎕EN' ':EndTrap'
undef
      undef
6
      ⍝ Inside the block ⎕TRAP shows the error numbers and ':'.
      ⎕FX 'r←show' ':Trap 6 11' 'r←⎕TRAP' ':EndTrap'
show
      show
  6 11 : 
      ⍴show
1
      ⎕FX 'r←showone' ':Trap 6' 'r←⎕TRAP' ':EndTrap'
showone
      showone≡,⊂(,6)':'
1
      ⍝ ⎕DMX describes the error inside the :Else clause; after :EndTrap it
      ⍝ has its outer value again, as ⎕TRAP has.
      ⎕FX 'r←dmx' ':Trap 6' 'foo' ':Else' 'r←⎕DMX.(EN ENX Message)' 'r,←⎕DMX.(Category EM)' 'r,←⊂¯20↑⎕DMX.HelpURL' ':EndTrap' 'r,←⊂⎕DMX.Message'
dmx
      ⎕TRAP←0⍴⎕TRAP
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      ⍪dmx
|                    6 
|                   85 
|  Undefined name: foo 
|              General 
|          VALUE ERROR 
 /dmx/17.1/General/85 
|       Divide by zero 
      ⎕DMX.Message
Divide by zero
      ⎕TRAP

      ⍝ The :Case clauses select on the error number.
      ⎕FX 'r←pick x' ':Trap 3 5 11' 'r←⍎x' ':Case 11' 'r←''domain'',⍕⎕DMX.EN' ':CaseList 3 5' 'r←''index or length''' ':Else' 'r←''other''' ':EndTrap'
pick
      pick '÷0'
domain11
      pick '1 2+1 2 3'
index or length
      pick '(⍳3)[4]'
index or length
      pick '2+3'
5
      ⍝ Without clauses the function goes on after :EndTrap.
      ⎕FX 'r←quiet' 'r←1' ':Trap 11' 'r←÷0' 'r←2' ':EndTrap' 'r←r,3'
quiet
      quiet
1 3
      ⍝ :Trap 0 takes every error below 1000.
      ⎕FX 'r←any' ':Trap 0' 'r←⍳¯1' ':Else' 'r←⎕EN' ':EndTrap'
any
      any
11
      ⍝ An error in a called function is caught by the caller's :Trap; the
      ⍝ callee's frames are gone.
      ⎕FX 'r←inner x' 'r←÷x'
inner
      ⎕FX 'r←outer x' ':Trap 11' 'r←inner x' ':Else' 'r←''caught''' ':EndTrap'
outer
      outer 0
caught
      outer 4
0.25
      ⍝ The :Else clause is not trapped by its own :Trap; an enclosing one
      ⍝ takes the error.
      ⎕FX 'r←nested' ':Trap 11' ':Trap 11' '÷0' ':Else' 'r←÷0' ':EndTrap' ':Else' 'r←''outer''' ':EndTrap'
nested
      nested
outer
      ⍝ An inner :Trap that does not name the error lets the outer one take it.
      ⎕FX 'r←pass' ':Trap 6' ':Trap 11' 'r←foo' ':Else' 'r←''inner''' ':EndTrap' ':Else' 'r←''outer''' ':EndTrap'
pass
      pass
outer
      ⍝ Leaving the block by :Leave, :Continue, → or :Return takes its
      ⍝ localisations away: later errors are not caught, ⎕TRAP is empty again.
      ⎕FX 'r←leave' 'r←⍬' ':For i :In ⍳3' ':Trap 11' 'r,←i' ':Leave' ':EndTrap' ':EndFor' 'r,←⍴⎕TRAP'
leave
      leave
1 0
      ⎕FX 'r←cont' 'r←⍬' ':For i :In ⍳3' ':Trap 11' 'r,←i' ':Continue' ':EndTrap' ':EndFor' 'r,←⍴⎕TRAP' 'r,←÷0'
cont
      cont
DOMAIN ERROR: Divide by zero
cont[9] r,←÷0
|           ∧
      r
1 2 3 0
      ⎕FX 'r←early' 'r←''result''' ':Trap 11' '→0' ':EndTrap'
early
      early
result
      ⍴⎕TRAP
0
      ⎕FX 'r←ret' 'r←''returned''' ':Trap 11' ':Return' ':EndTrap'
ret
      ret
returned
      ⍝ A caller's :Trap takes what the callee's :Trap does not name.
      ⎕FX 'r←callee' ':Trap 6' 'r←÷0' ':Else' 'r←''callee''' ':EndTrap'
callee
      ⎕FX 'r←caller' ':Trap 11' 'r←callee' ':Else' 'r←''caller'',⍕⎕EN' ':EndTrap'
caller
      caller
caller11
      ⍝ A ⎕TRAP set inside the block replaces the :Trap entry until the
      ⍝ function ends.
      ⎕FX 'r←reassign' ':Trap 11' '⎕TRAP←6 ''C'' ''→L''' 'r←foo' ':Else' 'r←''trap''' ':EndTrap' '→0' 'L:r←''label'''
reassign
      reassign
label
      ⍴⎕TRAP
0
      ⍝ An error trapped in every round of a loop: each :EndTrap gives ⎕TRAP back.
      ⎕FX 'r←many n' 'r←0' ':For i :In ⍳n' ':Trap 11' 'r+←÷0' ':Else' 'r+←1' ':EndTrap' 'r+←0=⍴⎕TRAP' ':EndFor'
many
      many 2000
4000
      ⍝ Error guards and :Trap: the newest one that names the error takes it.
      ⎕FX 'r←t6' ':Trap 6' 'r←÷0' ':EndTrap'
t6
      {11::'guard' ⋄ t6}0
guard
      {11::'guard' ⋄ quiet}0
1 3
      ⎕FX 'r←indfn' ':Trap 11' 'r←{÷⍵}0' ':Else' 'r←''in dfn''' ':EndTrap'
indfn
      indfn
in dfn
      ⎕FX 'r←guarded' ':Trap 11' 'r←{6::''guard'' ⋄ ÷⍵}0' ':Else' 'r←''trap''' ':EndTrap'
guarded
      guarded
trap
      ⍝ A :Trap in a line split by diamonds.
      ⎕FX 'r←diamonds x' ':Trap 11 ⋄ r←÷x ⋄ :Else ⋄ r←''d'' ⋄ :EndTrap ⋄ r←r,⍴⎕TRAP'
diamonds
      diamonds¨0 2
 d 0  0.5 0 
      ⍴⎕TRAP
0
      ⍝ The error numbers must be a simple numeric scalar or vector.
      ⎕FX 'r←bad x' ':Trap x' 'r←1' ':EndTrap'
bad
      bad 'a'
DOMAIN ERROR
bad[1] :Trap x
|       ∧
      bad 2 2⍴11
RANK ERROR
bad[1] :Trap x
|       ∧
      bad (1 2)(3 4)
DOMAIN ERROR
bad[1] :Trap x
|       ∧
      ⎕FX 'r←none' ':Trap' 'r←1' ':EndTrap'
none
      none
SYNTAX ERROR
none[1] :Trap
|        ∧
      bad 11
1
      ⍝ An error the :Trap does not name suspends the function as usual, and
      ⍝ so does one in its own :Else clause.
      ⎕FX 'r←other' 'r←0' ':Trap 11' 'r←(⍳3)[4]' ':EndTrap'
other
      other
INDEX ERROR
other[3] r←(⍳3)[4]
|               ∧
      ⎕FX 'r←again' ':Trap 11' '÷0' ':Else' 'r←÷0' ':EndTrap'
again
      again
DOMAIN ERROR: Divide by zero
again[4] r←÷0
|           ∧
      ⍝ While the function is suspended its :Trap does not take errors of
      ⍝ the session's lines.
      ⎕FX 'r←susp' ':Trap 11' 'r←(⍳3)[4]' ':Else' 'r←''resumed''' ':EndTrap'
susp
      susp
INDEX ERROR
susp[2] r←(⍳3)[4]
|              ∧
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
