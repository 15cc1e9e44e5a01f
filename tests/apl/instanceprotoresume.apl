#! -q
#in a fresh directory
      ⍝ a fill's constructor runs as ⎕NEW's does: an error suspends it, →⎕LC resumes it and the primitive's result is made; one constructor a fill, in order
      ⎕FIX ':Class FE' ':Field Public Shared D←0' ':Field Public Shared N←0' ':Field Public V←0' '∇Make' ':Implements Constructor' ':Access Public' 'N+←1' 'V←N÷D' 'D←0' '∇' '∇Gone' ':Implements Destructor' '⎕←''gone '',⍕V' '∇' ':EndClass'
      FE.D←1 ⋄ e←⎕NEW FE ⋄ FE.D←0 ⋄ FE.N←10
      z←(¯3↑e).V
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←2
      →⎕LC
gone 6
gone 11
      z
11 6 1
      )si
      ⍝ a fill nested in the prototype, in a dfn
      FE.D←0 ⋄ {(2⊃⊃0⍴⊂1 ⍵).V}e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
{}[0]
      #.FE.D←7
      →⎕LC
1.857142857
gone 1.857142857
      ⍝ cleared away: the statement ends and the half-made fill runs no destructor
      FE.D←0 ⋄ z←(2↑e).V ⋄ ⎕←'not here'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )reset
      )si
      z
11 6 1
      ⍝ saved while suspended: once loaded, resumed, the primitive and its statement finish
      z←(2↑e).V ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save ps
ps.vws saved TIME
      )load ps
gone 1
DIR/ps.vws saved TIME
      )si
Make[4]*
      #.FE.D←1
      →⎕LC
after
gone 15
      z
1 15
      )si
      ⍝ each and outer product over an empty argument run the operand once on the fill, made the same way; saved while suspended under each, resumed once loaded
      z←{⎕←⍵.V×10}¨0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save pe
pe.vws saved TIME
      )load pe
gone 1
DIR/pe.vws saved TIME
      )si
Make[4]*
      #.FE.D←2
      →⎕LC
80
gone 8
      ⍴z
0
      z←(0⍴e)∘.{⍺.V+⍵.V}e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←4
      →⎕LC
gone 4.25
      ⍴z
0
      ⍝ a member read over an empty array of instances is read in the fill, made the same way: an error suspends its constructor; saved while suspended, loaded and resumed, the statement goes on
      FE.D←0 ⋄ z←⍴(0⍴e).V ⋄ ⎕←'read'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      )save pm
pm.vws saved TIME
      )load pm
gone 1
DIR/pm.vws saved TIME
      )si
Make[4]*
      #.FE.D←5
      →⎕LC
read
gone 3.6
      z
0
      )si
      ⍝ a segment in parentheses too, and cleared away the half-made fill runs no destructor
      FE.D←0 ⋄ z←(2 0⍴e).(V N)
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←1
      →⎕LC
gone 19
      ⍴z
2 0
      FE.D←0 ⋄ z←(0⍴e).V ⋄ ⎕←'not here'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )reset
      )si
      ⍝ a primitive operand of each or of an outer product whose result has fills makes them the same way, item by item; saved while one suspends, loaded and resumed
      FE.D←0 ⋄ z←1↑¨(⊂0⍴e),⊂0⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      )save pj
pj.vws saved TIME
      )load pj
gone 1
DIR/pj.vws saved TIME
      )si
Make[4]*
      #.FE.D←2
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←4
      →⎕LC
after
      (⊃¨z).V
10.5 5.5
      FE.D←0 ⋄ z←1∘.↑⊂0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←8
      →⎕LC
gone 10.5
gone 5.5
      (⊃z).V
2.875
      )si
      ⍝ in compiled code too: the constructor suspends and resumes as under the executor (a workspace with compiled code pending is not saved)
      ⎕FX 'tk←{' 'a←2↑⍵' '1↓a,a' '}'
tk
      2(400⌶)'tk'
      1(400⌶)'tk'
1
      FE.D←0 ⋄ z←tk 0⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
tk[1]
      )save pk
Cannot perform operation with pendent compiled functions.
      #.FE.D←2
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
tk[1]
      #.FE.D←4
      →⎕LC
after
gone 2.875
      z.V
6.25 12 6.25
      )si
      ⍝ a primitive operand of the other operators too, each form saved while its constructor waits, then resumed: bound operand, commute, a fork's last tine, reduce, scan, power once and twice
      FE.D←0 ⋄ z←1∘↑0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 6.25
gone 12
      (⍴z),z.V
1 26
      FE.D←0 ⋄ z←(0⍴e)↑⍨1
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 26
      (⍴z),z.V
1 27
      FE.D←0 ⋄ z←(1↑⊢)0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 27
      (⍴z),z.V
1 28
      FE.D←0 ⋄ z←↑/1(0⍴e)
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 28
      (⍴⊃z),(⊃z).V
1 29
      FE.D←0 ⋄ z←↑\1(0⍴e)
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 29
      (⍴2⊃z),(2⊃z).V
1 30
      FE.D←0 ⋄ z←1(↑⍣1)0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 30
      (⍴z),z.V
1 31
      FE.D←0 ⋄ z←1(↑⍣2)0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 31
      (⍴z),z.V
1 32
      ⍝ and of an inner product, one fill for each pair
      FE.D←0 ⋄ z←1 1,.↑(⊂0⍴e),⊂0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
gone 32
      (⍴z),(⊃z).V
34 33
      ⍝ n-wise reduction with a primitive mixed function as operand (applied through each): a suspension at each step, the loop goes on after the first
      FE.D←0 ⋄ z←3↑/3 2(,e)
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
gone 33
gone 34
      (⍴z),(⍴⊃z),(⊃z).V
1 3 1 35 36
      ⍝ key, stencil and at with function operands: fills made in their definitions and by a primitive selection function
      FE.D←0 ⋄ z←(,2)↑⌸,e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 36
gone 35
      (⍴z),,z.V
1 2 1 37
      FE.D←0 ⋄ z←⊢⌺(,3)⊢e e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
gone 37
      (⍴z),z[(1 1)(2 3)].V
2 3 38 39
      FE.D←0 ⋄ z←0@⊃⊢0⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Right operand: not boolean
|      FE.D←0 ⋄ z←0@⊃⊢0⍴e
|                   ∧
gone 40
      ⍝ an inverse whose replacement (mix, for split) makes a fill: the verification then fails as for any ragged argument
      FE.D←0 ⋄ z←↓⍣¯1⊢(e e)(,e)
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR
|      FE.D←0 ⋄ z←↓⍣¯1⊢(e e)(,e)
|                 ∧
gone 41
      FE.N
41
      )si
      ⍝ the rank operator's whole-array paths (take, replicate) and the mix that ends its general method make fills the same way; saved while one waits, loaded and resumed
      FE.D←0 ⋄ z←2↑⍤1⊢2 1⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      )load po
gone 39
gone 38
gone 1
DIR/po.vws saved TIME
      )si
Make[4]*
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
after
gone 39
gone 38
      (⍴z),z[;2].V
2 2 42 43
      FE.D←0 ⋄ z←1 ¯1/⍤1⊢1 1⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 43
gone 42
      (⍴z),z[1;2].V
1 2 44
      FE.D←1 ⋄ z←{⍵↑,e}⍤0⊢1 2
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
gone 44
      z.V
1 46
1 45
      ⍝ an idiom's last step (⊃⌽: the first item of an empty reversal)
      FE.D←0 ⋄ z←⊃⌽0⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
after
gone 45
gone 46
      z.V
47
      ⍝ an inverse's verification: expand, applied to the replicated candidate, makes a fill, and the candidate then fails
      FE.D←0 ⋄ z←1 0 1\⍣¯1⊢3⍴e
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save po
po.vws saved TIME
      #.FE.D←1
      →⎕LC
DOMAIN ERROR
|      FE.D←0 ⋄ z←1 0 1\⍣¯1⊢3⍴e
|                      ∧
gone 48
      FE.N
48
      )si
      ⍝ a primitive with an axis, a primitive bound to a namespace and one whose axis is bound make their fills the same way: saved while one waits, loaded and resumed, the statement goes on
      FE.D←0 ⋄ z←2↑[1]0⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save pa
pa.vws saved TIME
      )load pa
gone 47
gone 1
DIR/pa.vws saved TIME
      )si
Make[4]*
      #.FE.D←1
      →⎕LC
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      #.FE.D←1
      →⎕LC
after
gone 47
      z.V
49 50
      FE.D←0 ⋄ ns←⎕NS'' ⋄ ns.f←↑ ⋄ z←1 ns.f 0⍴e ⋄ ⎕←'after' ⋄ ⎕THIS
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
Make[4]*
      #.FE.D←1
      →⎕LC
after
#
gone 50
gone 49
      z.V
51
      FE.D←0 ⋄ h←↑[1] ⋄ z←¯2 h 1 1⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )save pa
pa.vws saved TIME
      #.FE.D←1
      →⎕LC
after
gone 51
      (⍴z),z[;1].V
2 1 52 1
      ⍝ and a primitive run in a thread: the thread's constructor suspends, and resumed the thread ends with the result
      FE.D←0 ⋄ z←⎕TSYNC 1 ↑& 0⍴e ⋄ ⎕←'after'
DOMAIN ERROR: Divide by zero
Make[4] V←N÷D
|           ∧
      )si
·   Make[4]*
&1
      #.FE.D←1
      →⎕LC
after
gone 52
      z.V
53
      FE.N
53
      )si
      e←z←0
gone 1
gone 53
