#! -q
      ⍝ An error guard catches the errors it names; its expression is the dfn's result.
      {11::'E' ⋄ ÷0}0
E
      {3::'E' ⋄ ÷0}0
DOMAIN ERROR: Divide by zero
|      {3::'E' ⋄ ÷0}0
|                ∧
      {0::⎕EN ⋄ ÷0}0
11
      {0::⎕EN ⋄ ⍳¯1}0
11
      {1000::'any' ⋄ ÷0}0
DOMAIN ERROR: Divide by zero
|      {1000::'any' ⋄ ÷0}0
|                     ∧
      {4 5 11::'listed' ⋄ ÷0}0
listed
      ⍝ ⎕DMX describes the error inside the guard, and its old value comes back after.
      ÷0
DOMAIN ERROR: Divide by zero
|      ÷0
|      ∧
      {11::⎕DMX.(EN Message) ⋄ 1 2+1 2 3}0
LENGTH ERROR: Mismatched left and right argument shapes
|      {11::⎕DMX.(EN Message) ⋄ 1 2+1 2 3}0
|                                  ∧
      {5::⎕DMX.(EN Message) ⋄ 1 2+1 2 3}0
5  Mismatched left and right argument shapes 
      ⎕DMX.Message
Divide by zero
      ⍝ Nested dfns: the innermost guard that names the error takes it.
      {11::'outer' ⋄ {3::'inner' ⋄ ÷⍵}⍵}0
outer
      {11::'outer' ⋄ {11::'inner' ⋄ ÷⍵}⍵}0
inner
      {11::'A' ⋄ 3::'B' ⋄ ÷0}0
A
      {11::'A' ⋄ 3::'B' ⋄ (⍳3)[5]}0
B
      {3::'B' ⋄ 11::'A' ⋄ (⍳3)[5]}0
B
      g←{11::'g' ⋄ h ⍵}
      h←{÷⍵}
      g 0
g
      f←{⍵=0:÷0 ⋄ 11::'caught',⍕⍵ ⋄ f ⍵-1}
      f 3
caught1
      {11::'E' ⋄ ÷⍵}¨0 1 0
E 1 E
      ⍝ Local names keep their values in the guard's expression; ⎕TRAP is the outer one.
      {x←5 ⋄ 11::x ⋄ ÷0}0
5
      {11::⍴⎕TRAP ⋄ ÷0}0
0
      ⍝ An error in the expression is not caught by its own guard.
      {11::÷0 ⋄ ÷0}0
DOMAIN ERROR: Divide by zero
|      {11::÷0 ⋄ ÷0}0
|           ∧
      ⍝ A statement after the guard runs when nothing goes wrong.
      {11::'E' ⋄ ⍵+1}1
2
      ⍝ Error numbers must be simple numbers of rank 0 or 1.
      {'a' 'b'::1 ⋄ 2}0
DOMAIN ERROR
|      {'a' 'b'::1 ⋄ 2}0
|      ∧
      {(2 2⍴1)::1 ⋄ 2}0
RANK ERROR
|      {(2 2⍴1)::1 ⋄ 2}0
|      ∧
      {¯1::1 ⋄ 2}0
DOMAIN ERROR
|      {¯1::1 ⋄ 2}0
|      ∧
