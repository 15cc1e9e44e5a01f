#! -q
      ⍝ Completion with flag 32: the text before the last full stop is run,
      ⍝ and the names offered are those of the namespace it gives.
      ns←⎕NS'' ⋄ ns.beta←3 ⋄ ns.bet←4 ⋄ ns.gamma←5 ⋄ alpha←1 ⋄ n←0
      f←{n+←1 ⋄ ns}
      2020⌶(0 33 '(f 0).be')
2   bet  beta  
      n
1
      2020⌶(0 33 '(⊃ns ns).ga')
2   gamma  
      ⍝ With nothing after the stop nothing is offered, but the text runs.
      2020⌶(0 33 'x←(f 0).')
0   
      x
#.[Namespace]
      ⍝ Run in the namespace the call is made in.
      ns.sub←⎕NS'' ⋄ ns.sub.delta←1
      ns.(2020⌶(0 33 '(sub).de'))
2   delta  
      ⍝ A value that is no namespace, an error, and a function that fails
      ⍝ offer nothing and report nothing; nothing stays suspended.
      2020⌶(0 33 '(1 2).be')
0   
      2020⌶(0 33 '(1÷0).be')
0   
      ⎕FX 'r←g x' 'r←x÷0'
g
      2020⌶(0 33 '(g 1).be')
0   
      ≢⎕SI
0
      2020⌶(0 33 '(undefined).be')
0   
      2020⌶(0 33 '(ns.be')
0   
      ⍝ Nothing before the stop runs nothing; without a stop the word is
      ⍝ completed as without the flag.
      2020⌶(0 33 '.be')
0   
      2020⌶(0 33 'al')
2   alpha  
      ⍝ The run's error is the completion's own: ⎕TRAP as set by the caller
      ⍝ takes none of it (no action runs, nothing is reported), whatever
      ⍝ the action; a guard within the text still takes its error.
      ⎕TRAP←0 'E' '⎕←''trapped'''
      2020⌶(0 33 '(1÷0).be')
0   
      2020⌶(0 33 '(g 1).be')
0   
      2020⌶(0 33 '({0::ns ⋄ ÷0}0).be')
2   bet  beta  
      ⎕TRAP←0 'C' '⎕←''cut'''
      2020⌶(0 33 '(g 1).be')
0   
      ≢⎕SI
0
      ⍝ A :Trap within the function the text calls still takes its error.
      ⎕FX 'r←h' 'r←ns' ':Trap 11' 'r←÷0' ':EndTrap'
h
      2020⌶(0 33 '(h).be')
2   bet  beta  
      ⎕TRAP←0⍴⎕TRAP
