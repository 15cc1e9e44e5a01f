#! -q
      ⍝ a fresh session has a diagnostic record of no error
      ⎕DMX.(EN Message EM)
0     
      ⍴⎕DMX.Message
0
      ⍝ an error trapped in a function that localised ⎕TRAP, or by :Trap, leaves the caller's record as it was
      ⎕FX 'r←cut;⎕TRAP' '⎕TRAP←0 ''C'' ''→ERR''' 'r←÷0' '→0' 'ERR:r←⎕DMX.EN'
cut
      cut
11
      ⎕DMX.EN
0
      ⎕FX 'r←trapped' ':Trap 11' 'r←÷0' ':Else' 'r←⎕DMX.(EN Message)' ':EndTrap'
trapped
      trapped
11  Divide by zero 
      ⎕DMX.EN
0
      ⍝ and so does an error guard
      {11::⎕DMX.EN ⋄ ÷0}0
11
      ⎕DMX.(EN Message)
0   
      ⍝ a thread starts with a record of its own
      ⎕TSYNC {⎕DMX.EN}&0
0
      ⍝ after an error the session's record is that error's, and a trap run later restores it
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      cut ⋄ ⎕DMX.(EN Message)
11
11  Divide by zero 
