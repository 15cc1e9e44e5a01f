#! -q
      ⍝ at the session nothing is running
      ⍴⎕LC
0
      ⍴⎕SI
0
      ⍴⎕XSI
0
      ⍴⎕NSI
0
      ⍴⎕RSI
0
      ⍝ the base of the state indicator is ⎕STACK's one row
      ⍴⎕STACK
1 2
      ∊⎕STACK[;2]
*
      ⍝ line numbers, innermost first
      ⎕FX 'r←lc' 'r←⎕LC'
lc
      ⎕FX 'r←lc2' '⍝ first' 'r←lc,⎕LC'
lc2
      lc
1
      lc2
1 2 2
      ⍝ a dfn counts at the line of the function that holds it, and is named by it
      ⎕FX 'r←dl' 'r←{⎕LC}0'
dl
      dl
1 1
      {⎕LC}0
0
      ⎕FX 'r←si' 'r←{⎕SI}0'
si
      si≡'si' 'si'
1
      ⎕FX 'r←outer' '' 'r←si,⊂⎕LC'
outer
      outer≡'si' 'si' 'outer',⊂,2
1
      ⎕FX 'r←xsi' 'r←⎕XSI'
xsi
      xsi≡,⊂'#.xsi'
1
      ⍝ the namespace each call came from
      )ns a
#.a
      )cs a
#.a
      ⎕FX 'r←g' 'r←⎕NSI ⎕XSI'
g
      ⎕FX 'r←h' 'r←g'
h
      ⎕FX 'r←rs' 'r←⎕RSI'
rs
      g≡(,⊂'#.a')(,⊂'#.a.g')
1
      h≡('#.a' '#.a')('#.a.g' '#.a.h')
1
      (⊃rs)≡⎕THIS
1
      )cs
#
      ⍝ a suspended function gives two ⎕STACK rows, a pendent one one
      ⎕FX 'r←div x' 'r←÷x'
div
      ⎕FX 'r←call x' 'r←1+div x'
call
      call 0
DOMAIN ERROR: Divide by zero
div[1] r←÷x
|         ∧
      ⍴⎕STACK
4 2
      ∊⎕STACK[;2]
*  *
      ⎕NR ⊃⎕STACK[2;1]
 r←div x  r←÷x 
      ⎕LC
1 1
      ⎕SI≡'div' 'call'
1
      {⎕SI}0
   div  call 
      ⎕NSI≡,¨'##'
1
      →
      ⍴⎕STACK
1 2
      ⎕LC

