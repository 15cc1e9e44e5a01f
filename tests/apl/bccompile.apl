#! -q
      ⍝ automatic compiling: dfns as they are made, functions as they are fixed
      400⌶5
0
      inc←{⍵+1}
      1(400⌶)'inc'
1
      inc 41
42
      ⍝ a dfn naming a global is not compiled (automatic compiling knows no classes)
      glob←10
      addg←{⍵+glob}
      1(400⌶)'addg'
0
      addg 1
11
      ⍝ compiled code computes what the tokens compute
      fib←{⍵<2:⍵ ⋄ (∇⍵-1)+∇⍵-2}
      1(400⌶)'fib'
1
      fib¨0 1 2 10 15
0 1 1 55 610
      ⍝ a call of itself as the last act runs in constant depth
      down←{⍵=0:'done' ⋄ ∇⍵-1}
      down 10000
done
      ⍝ strands: a literal vector spreads, names and texts are items
      st←{x←⍵ ⋄ 1.5 2 x}
      st 3
1.5 2 3
      ⎕DR st 3
645
      st2←{x←⍵ ⋄ y←'ab' ⋄ x y (x+1)}
      st2 3
3  ab  4
      ⍝ assignments, guards, statements in turn; a guard that fails at the end gives nothing
      g3←{a←⍵×2 ⋄ a>10:'big' ⋄ b←a+1 ⋄ b}
      (g3 3),g3 1
7 3
      pos←{⍵>0:'pos'}
      pos 1
pos
      x←pos 0
VALUE ERROR: No result was provided when the context expected one
|      x←pos 0
|        ∧
      ⍝ the right argument is read before the left runs
      lr←{x←⍵ ⋄ (x←x+1)+x}
      (1(400⌶)'lr'),lr 1
1 3
      ⍝ ⍺ and ⍵; ⍺ missing is a VALUE ERROR
      add←{⍺+⍵}
      3 add 4
7
      add 4
VALUE ERROR
|      add←{⍺+⍵}
|           ∧
      ⍝ ⍺ missing where its value is the dfn's result or a name's: VALUE ERROR, at ⍺
      a1←{x←⍺ ⋄ x} ⋄ a2←{⍵=0:⍺ ⋄ ⍵}
      ⍴¨2(400⌶)¨'a1' 'a2'
 0 4  0 4 
      a1 1
VALUE ERROR
|      a1←{x←⍺ ⋄ x} ⋄ a2←{⍵=0:⍺ ⋄ ⍵}
|            ∧
      a2 0
VALUE ERROR
|      a1←{x←⍺ ⋄ x} ⋄ a2←{⍵=0:⍺ ⋄ ⍵}
|                             ∧
      3 a2 0
3
      ⍝ a name read before the dfn assigns it: not compiled
      late←{⍵:y ⋄ y←1 ⋄ y}
      1(400⌶)'late'
0
      ⍝ an error in compiled code is placed in the dfn, as its tokens place it
      div←{1÷⍵}
      div 0
DOMAIN ERROR: Divide by zero
|      div←{1÷⍵}
|            ∧
      ⎕EN
11
      ⍝ traditional functions: header names are local, their values go with the call
      ⎕FX 'r←forsum n;i;s' 's←0' ':For i :In ⍳n' 's←s+i' ':EndFor' 'r←s'
forsum
      1(400⌶)'forsum'
1
      forsum 100
5050
      forsum 0
0
      ⎕FX 'r←cond x' ':If x>0' 'r←1' ':ElseIf x<0' 'r←¯1' ':Else' 'r←0' ':EndIf'
cond
      1(400⌶)'cond'
1
      (cond 5),(cond ¯5),cond 0
1 ¯1 0
      ⎕FX 'r←wh n' 'r←0' ':While n>0' 'r←r+n' 'n←n-1' ':EndWhile'
wh
      (1(400⌶)'wh'),wh 10
1 55
      ⎕FX 'r←dia x' 'r←x ⋄ r←r×2 ⋄ r←r+1'
dia
      (1(400⌶)'dia'),dia 5
1 11
      ⍝ a local never assigned is a VALUE ERROR
      ⎕FX 'r←unset x;y' 'r←y+x'
unset
      1(400⌶)'unset'
1
      unset 1
VALUE ERROR: Undefined name: y
unset[1] r←y+x
|           ∧
      ⍝ a line that is just 1+2 shows nothing when compiled
      ⎕FX 'three' '1+2'
three
      1(400⌶)'three'
1
      three
      ⍝ localising ⎕IO and ⎕ML sets bits 7 and 20 of the first word only
      ⎕FX 'r←io0 n;⎕IO;⎕ML' '⎕IO←0' 'r←⍳n'
io0
      io0 3
0 1 2
      ⎕IO
1
      d←4(400⌶)'io0'
      25↑d
Dump of bytecode for io0:
      30↑26↓d
  0000: 00000013 // version 19
      55↑57↓d
  0001: 00100080 // localised system variables: ⎕IO ⎕ML
      ⍝ the report: 2 400⌶ knows the classes of non-local names
      ⎕FX 'r←useg x' 'r←x+glob'
useg
      1(400⌶)'useg'
0
      ⍴2(400⌶)'useg'
0 4
      1(400⌶)'useg'
1
      useg 5
15
      ⍝ a non-local variable that has become a function
      ⎕EX 'glob'
      ⎕FX 'r←glob x' 'r←x'
glob
      useg 5
SYNTAX ERROR: Nameclass of non-local name has changed since compilation: glob
useg[1] r←x+glob
|           ∧
      ⎕EX 'glob' ⋄ glob←100
      useg 5
105
      ⍝ reasons: ⍎, a system function compiled code cannot call
      ⎕FX 'r←ex x' 'r←⍎x'
ex
      2(400⌶)'ex'
16 1 0  Execute 
      1(400⌶)'ex'
0
      ⎕FX 'r←nc x' 'r←⎕NC x'
nc
      2(400⌶)'nc'
16 1 0  Unsupported system function: ⎕NC 
      1(400⌶)'nc'
0
      nc 'glob'
2
      ⍝ niladic functions are applied where they stand
      ⎕FX 'r←nil' 'r←42'
nil
      usenil←{⍵+nil}
      ⍴2(400⌶)'usenil'
0 4
      usenil 1
43
      ⍝ compiled code calls token code (a dfn, a derived function, a function using ⍎) and back
      glob←10
      addg←{⍵+glob}
      sum←+/
      caller←{(addg ⍵)+sum ⍵}
      ⍴2(400⌶)'caller'
0 4
      (1(400⌶)'caller'),caller 1 2 3
1 17 18 19
      ⎕FX 'r←tk x' 'r←⍎''x×2'''
tk
      c2←{1+tk ⍵}
      ⍴2(400⌶)'c2'
0 4
      c4←{1+c2 ⍵}
      ⍴2(400⌶)'c4'
0 4
      (c2 5),c4 5
11 12
      bad←{⍵÷0}
      c3←{1+bad ⍵}
      ⍴2(400⌶)'c3'
0 4
      c3 5
DOMAIN ERROR: Divide by zero
|      bad←{⍵÷0}
|            ∧
      ⍝ compiled code on two threads
      ⎕FX 'r←loop n;i' 'r←0' ':For i :In ⍳n' 'r←r+i' ':EndFor'
loop
      ⎕TSYNC (fib&12),(loop&1000)
144 500500
      ⍝ primitives defined in APL run compiled and return to the primitive's caller
      ⍴⍸1
1
      (⍸1)≡,⊂⍬
1
      (3 0⍴0)⍳2 0⍴0
1 1
      3↓⍣¯1⊢1 2
0 0 0 1 2
      ⍝ uncompiling everything
      3(400⌶)''
0
      1(400⌶)3 6⍴'fib   forsumuseg  '
0 0 0
      (fib 10),(forsum 10),useg 1
55 55 11
      400⌶0
5
      ⍝ ⍺ missing inside a strand and on both sides of a function: compiled, placed where the tokens place it
      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1) ⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1) ⍺ 2} ⋄ t3←{⍺+⍺}
      ⍴¨2(400⌶)¨'s1' 's2' 'd2'
 0 4  0 4  0 4 
      1(400⌶)'s1' 's2' 'd2' 't1' 't2' 't3'
1 1 1 0 0 0
      s1 5
VALUE ERROR
|      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1)⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1)⍺ 2} ⋄ t3←{⍺+⍺}
|            ∧
      t1 5
VALUE ERROR
|      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1)⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1)⍺ 2} ⋄ t3←{⍺+⍺}
|                                                    ∧
      s2 5
VALUE ERROR
|      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1)⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1)⍺ 2} ⋄ t3←{⍺+⍺}
|                            ∧
      t2 5
VALUE ERROR
|      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1)⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1)⍺ 2} ⋄ t3←{⍺+⍺}
|                                                                    ∧
      d2 5
VALUE ERROR
|      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1)⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1)⍺ 2} ⋄ t3←{⍺+⍺}
|                                         ∧
      t3 5
VALUE ERROR
|      s1←{1 ⍺ ⍵} ⋄ s2←{(⍵+1)⍺ 2} ⋄ d2←{⍺+⍺} ⋄ t1←{1 ⍺ ⍵} ⋄ t2←{(⍵+1)⍺ 2} ⋄ t3←{⍺+⍺}
|                                                                                 ∧
      (7 s1 5)(7 s2 5)(7 d2 5)
 1 7 5  6 7 2  14
