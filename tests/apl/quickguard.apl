#! -q
      ⍝ a first guard a c w: g, a and w ⍺, ⍵ or constants holding simple real scalars, c a comparison, g ⍺, ⍵ or a constant, gives what the executor gives: each form against the same dfn whose condition is parenthesised
      L←0 1 2 3 ¯1 1.5 2.5 (1+1E¯15) (1-1E¯15) 2147483647 ¯2147483648 (1=1) (0=1)
      fa←{⍵<2:⍵ ⋄ ⍵≤2:'le' ⋄ ⍵=3:3 ⋄ 4≥⍵:⍺ ⋄ ⍵>2147483646:'big' ⋄ ⍵≠⍵:'ne' ⋄ 'rest'}
      ga←{(⍵<2):⍵ ⋄ (⍵≤2):'le' ⋄ (⍵=3):3 ⋄ (4≥⍵):⍺ ⋄ (⍵>2147483646):'big' ⋄ (⍵≠⍵):'ne' ⋄ 'rest'}
      (7 fa¨L)≡7 ga¨L
1
      7 fa¨L
0 1  le  3 ¯1 1.5 7 1 1  big  ¯2147483648 1 0
      fb←{⍺=⍵:'same' ⋄ ⍺<⍵:⍵ ⋄ ⍺}
      gb←{(⍺=⍵):'same' ⋄ (⍺<⍵):⍵ ⋄ ⍺}
      (L∘.fb L)≡L∘.gb L
1
      ⍝ under the comparison tolerance, and without it
      {⍵=1:'eq' ⋄ 'ne'}1+1E¯15
eq
      ⎕CT←0 ⋄ {⍵=1:'eq' ⋄ 'ne'}1+1E¯15 ⋄ ⎕CT←1E¯14
ne
      ⍝ recursion through ∇, and in tail position
      fib←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}
      fib¨⍳15
1 1 2 3 5 8 13 21 34 55 89 144 233 377 610
      {⍵=0:'done' ⋄ ∇⍵-1}1000
done
      ⍝ a false guard before the closing brace: the dfn has no value
      {⍵<2:⍵}3
      z←{⍵<2:⍵}3
VALUE ERROR: No result was provided when the context expected one
|      z←{⍵<2:⍵}3
|        ∧
      ⍝ each-loop mode: the guard's value becomes the item's
      {⍵<3:⍵ ⋄ ⍵×10}¨⍳6
1 2 30 40 50 60
      {⍵<3:⍺ ⋄ ⍺+⍵}¨⍳6
VALUE ERROR
|      {⍵<3:⍺ ⋄ ⍺+⍵}¨⍳6
|           ∧
      ⍝ guards written over lines of a function
      ⎕FX 'r←over n;f' 'f←{' '⍵<2:⍵' '⍵=2:''two''' '⍵×2' '}' 'r←f¨n'
over
      over 0 1 2 3 4
0 1  two  6 8
      ⎕FX 'r←ind n;f' 'f←{' '    ⍵<2:⍵   ' '  ⍵=2:''two'' ⍝ two' '      ⍵×2' '  }' 'r←f¨n'
ind
      ind 0 1 2 3
0 1  two  6
      ⎕FX 'r←ind2 n;f' 'f←{⍵<2:⍵' '⍵=2:''two''' '⍵×2}' 'r←f¨n'
ind2
      ind2 0 1 2 3
0 1  two  6
      ⎕FX 'r←ind3 n;f' 'f←{' ' 1≥⍵ : ⍵ ' ' 3=⍵: 3' '⍵×2}' 'r←f¨n'
ind3
      ind3 0 1 2 3 4
0 1 4 3 8
      ⍝ anything else is read by the executor: its errors as before
      {⍺<2:⍵ ⋄ 0}3
VALUE ERROR
|      {⍺<2:⍵ ⋄ 0}3
|       ∧
      {⍵<2:⍵ ⋄ 0}1 2
LENGTH ERROR
|      {⍵<2:⍵ ⋄ 0}1 2
|        ∧
      {⍵<2:⍵ ⋄ 0}'a'
DOMAIN ERROR
|      {⍵<2:⍵ ⋄ 0}'a'
|        ∧
      {⍵<2:⍵ ⋄ 0},1
1
      {⍵<2:⍵ ⋄ 0}⊂1
1
      {⍵<2:⍵ ⋄ 0}(2 2⍴1)
LENGTH ERROR
|      {⍵<2:⍵ ⋄ 0}(2 2⍴1)
|        ∧
      {⍺←+ ⋄ ⍺<2:⍵ ⋄ 0}1
SYNTAX ERROR: The function requires a left argument
|      {⍺←+ ⋄ ⍺<2:⍵ ⋄ 0}1
|              ∧
      {⍵+2:⍵ ⋄ 0}1
DOMAIN ERROR
|      {⍵+2:⍵ ⋄ 0}1
|        ∧
      {2:⍵ ⋄ 0}1
DOMAIN ERROR
|      {2:⍵ ⋄ 0}1
|      ∧
      ⎕FR←1287 ⋄ {⍵<2:⍵ ⋄ 0}1.5 ⋄ ⎕FR←645
1.5
      ⍝ an error after a guard: the state indicator, ⎕DM and ⎕DMX as before
      f←{⍵>2:⍵ ⋄ ÷0}
      g←{⍵<1:f ⍵ ⋄ 1+∇⍵-1}
      ⎕FX 'r←call n' 'r←g n'
call
      call 3
DOMAIN ERROR: Divide by zero
|      f←{⍵>2:⍵ ⋄ ÷0}
|                 ∧
      )SI
call[1]*
      ⎕DM
 DOMAIN ERROR        f←{⍵>2:⍵ ⋄ ÷0}                   ∧ 
      ⎕DMX.EN
11
      )RESET
      ⍝ traps: an error guard, a ⎕TRAP and a :Trap around recursion ending at such a guard
      {0::'caught',⍕⎕EN ⋄ ⍵<2:÷0 ⋄ ∇⍵-1}5
caught11
      {11::'caught' ⋄ ⍵<2:⍵ ⋄ ÷0}5
caught
      {⍵<2:⍵ ⋄ 11::'late' ⋄ ÷0}5
late
      ⎕FX 'r←tr n;⎕TRAP' '⎕TRAP←11 ''C'' ''→ERR''' 'r←g n' '→0' 'ERR:r←''trapped'' ⎕EN'
tr
      tr 4
 trapped  11
      ⎕FX 'r←ct n' ':Trap 11' 'r←g n' ':Else' 'r←''else'' ⎕EN' ':EndTrap'
ct
      ct 4
 else  11
      ⍝ a stop on the guard's line stops before it
      ⎕FX 'r←sf n;h' 'h←{' '⍵<2:⍵' '⍵+∇⍵-1' '}' 'r←h n'
sf
      2 ⎕STOP 'sf'
      sf 3

sf[2]
      )SI
{}[2]*
sf[5]
      )RESET
      0 ⎕STOP 'sf'
      sf 3
6
