#! -q
      ⍝ the syntax of each kind of function: result, valence, operands
      ⎕FX 'r←a f b' 'r←a+b' ⋄ ⎕FX 'g' '⎕←1' ⋄ ⎕FX '{r}←{a} h b' 'r←b' ⋄ ⎕FX 'r←m b' 'r←b' ⋄ ⎕FX 'r←(aa op1)b' 'r←aa b' ⋄ ⎕FX 'r←a(aa op2 ww)b' 'r←a aa ww b'
f
g
h
m
op1
op2
      d←{⍺+⍵} ⋄ dop1←{⍺⍺ ⍵} ⋄ dop2←{⍺⍺ ⍵⍵ ⍵} ⋄ v←1 2 3 ⋄ ns←⎕NS ''
      ↑⊃¨⎕AT¨'f' 'g' 'h' 'm' 'op1' 'op2' 'd' 'dop1' 'dop2'
 1  2 0
 0  0 0
¯1 ¯2 0
 1  1 0
 1  1 1
 1  2 2
 1 ¯2 0
 1 ¯2 1
 1 ¯2 2
      ⍝ derived functions and trains take an optional left argument and give a
      ⍝ result; a dfn made by an idiom is still a dfn; a traditional operator's
      ⍝ derived function has the operator's own syntax
      der←+/ ⋄ tr←+,- ⋄ atop←⍳∘⍴ ⋄ dd←+dop1 ⋄ td←+op1 ⋄ id←{⍵} ⋄ il←{⍺} ⋄ ic←{0}
      ↑⊃¨⎕AT¨'der' 'tr' 'atop' 'dd' 'td' 'id' 'il' 'ic'
1 ¯2 0
1 ¯2 0
1 ¯2 0
1 ¯2 0
1  1 0
1 ¯2 0
1 ¯2 0
1 ¯2 0
      1 ⎕AT 'der' 'td' 'id'
1 2 0
1 1 0
1 2 0
      ⎕AT 'nosuch'
 0 0 0  0 0 0 0 0 0 0  0   
      ⎕DR¨⎕AT 'nosuch'
11 11 83 80
      ⍝ a value that is not a function: zeros of the function's types
      ⎕DR¨⎕AT 'v'
11 11 83 80
      ⎕DR¨⎕AT 'f'
83 163 83 80
      ⍝ fix time and author of a traditional function
      (⊃⎕TS)=⊃2⊃⎕AT 'f'
1
      ⍴2⊃⎕AT 'f'
7
      0=¯1↑2⊃⎕AT 'f'
1
      ' '=⊃0⍴4⊃⎕AT 'f'
1
      ⍝ several names: one row each, a matrix of names too
      ⍴⎕AT (,'f')(,'v')
2 4
      ⍴⎕AT 2 4⍴'f   nosu'
2 4
      ⍴⎕AT 0 3⍴''
0 4
      ⍝ an enclosed name is the name itself, one enclosed in a vector a row
      (⍴⎕AT ⊂,'f')(⍴⎕AT ,⊂,'f')(⍴1 ⎕AT ⊂,'f')((⎕AT ⊂,'f')≡⎕AT 'f')
 4  1 4  3  1
      ⊃⎕AT 0 3⍴''
0 0 0
      ⍝ one attribute for every name
      1 ⎕AT (,'f')(,'g')(,'h')(,'v')'ns' 'nosuch'(,'d')'dop2'
1 2 0
0 0 0
1 2 0
1 0 0
1 0 0
0 0 0
1 2 0
1 2 2
      ⎕DR 1 ⎕AT 'f'
83
      2 ⎕AT 'nosuch'
0 0 0 0 0 0 0
      ⎕DR 2 ⎕AT 'f'
163
      4 ⎕AT 1 0⍴''
0 0
      ⎕LOCK 'm' ⋄ 3 ⎕AT 'm' ⋄ ⊃⌽⎕AT 'm'
1 1 0 0

      (=/4 ⎕AT 'v'),0<⊃4 ⎕AT 'v'
1 1
      4 ⎕AT 'nosuch'
0 0
      ⍴4 ⎕AT 3 1⍴'vfd'
3 2
      3 ⎕AT (,'f')(,'d')(,'v')
0 0 0 0
0 0 0 0
0 0 0 0
      der←+/ ⋄ 3 ⎕AT 'der'
0 1 1 0
      ⍝ functions that are no defined ones: a derived function, a primitive,
      ⍝ a train and a function a defined operator made take an optional left
      ⍝ argument unless that operator's header says otherwise; {⍵} and {⍺}
      ⍝ are kept as phrases and are dfns all the same
      ⎕FX 'r←(aa mop) b' 'r←aa b' ⋄ ⎕FX 'r←a (aa dop ww) b' 'r←a aa ww b'
mop
dop
      i←{⍵} ⋄ j←{⍺} ⋄ p←+/ ⋄ q←+ ⋄ r←+.× ⋄ s←+∘÷ ⋄ t←(+,-) ⋄ x←-mop ⋄ y←-dop÷ ⋄ z←{⍵}mop ⋄ k←{⍵}dop{⍵}
      (⍪'ijpqrstxyzk'),(1 ⎕AT ⍪'ijpqrstxyzk'),(3 ⎕AT ⍪'ijpqrstxyzk'),↑(⎕AT ⍪'ijpqrstxyzk')[;1]
i 1 2 0 0 0 0 0 1 ¯2 0
j 1 2 0 0 0 0 0 1 ¯2 0
p 1 2 0 0 1 1 0 1 ¯2 0
q 1 2 0 0 1 1 0 1 ¯2 0
r 1 2 0 0 1 1 0 1 ¯2 0
s 1 2 0 0 1 1 0 1 ¯2 0
t 1 2 0 0 1 1 0 1 ¯2 0
x 1 1 0 0 1 1 0 1  1 0
y 1 2 0 0 1 1 0 1  2 0
z 1 1 0 0 1 1 0 1  1 0
k 1 2 0 0 1 1 0 1  2 0
      ⎕EX ⍪'ijpqrstxyzk'
      ⍝ refusals
      0 ⎕AT 'f'
DOMAIN ERROR
|      0 ⎕AT'f'
|        ∧
      5 ⎕AT 'f'
DOMAIN ERROR
|      5 ⎕AT'f'
|        ∧
      1.5 ⎕AT 'f'
DOMAIN ERROR
|      1.5 ⎕AT'f'
|          ∧
      1 2 ⎕AT 'f'
LENGTH ERROR
|      1 2 ⎕AT'f'
|          ∧
      'a' ⎕AT 'f'
DOMAIN ERROR
|      'a'⎕AT'f'
|         ∧
      ⎕AT 1 2
DOMAIN ERROR
|      ⎕AT 1 2
|      ∧
      ⎕AT 2 2 2⍴'a'
RANK ERROR
|      ⎕AT 2 2 2⍴'a'
|      ∧
      ⎕AT (1 2)(3 4)
DOMAIN ERROR
|      ⎕AT(1 2)(3 4)
|      ∧
      ⎕AT (,'f')(2 2⍴'ab')
DOMAIN ERROR
|      ⎕AT(,'f')(2 2⍴'ab')
|      ∧
      ⍝ 1159⌶ sets the fix time and author from rows laid out as ⎕AT's
      ⎕FX 'r←k b' 'r←b' ⋄ ⎕FX 'r←n b' 'r←b' ⋄ e←{⍵+1} ⋄ w←1
k
n
      (0 (2020 2 3 4 5 6 0) 0 'me') (1159⌶) 'k'
      2 ⎕AT 'k'
2020 2 3 4 5 6 0
      4⊃⎕AT 'k'
me
      r←(2 4⍴0 (2021 12 31 23 59 59 0) 0 'you' 0 (2022 1 1 0 0 0 0) 0 'x') (1159⌶) 2 1⍴'ke'
      r
1 1
      2 ⎕AT 2 1⍴'ke'
2021 12 31 23 59 59 0
2022  1  1  0  0  0 0
      (4⊃⎕AT 'e'),'/',4⊃⎕AT 'k'
x/you
      ⍝ names that are not functions are skipped
      (2 4⍴0 (2021 1 1 0 0 0 0) 0 'y') (1159⌶) 2 1⍴'wk'
      4⊃⎕AT 'k'
y
      ⍝ a locked function keeps its own
      ⎕LOCK 'n' ⋄ (0 (2020 1 1 0 0 0 0) 0 'z') (1159⌶) 'n'
      2 ⎕AT 'n'
0 0 0 0 0 0 0
      ⍝ the fix time: seven integers of a real local time from 1970 on
      (0 (1969 1 1 0 0 0 0) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(1969 1 1 0 0 0 0)0 'x')(1159⌶)'k'
|                                ∧
      (0 (2020 2 30 0 0 0 0) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(2020 2 30 0 0 0 0)0 'x')(1159⌶)'k'
|                                 ∧
      (0 (2021 2 29 0 0 0 0) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(2021 2 29 0 0 0 0)0 'x')(1159⌶)'k'
|                                 ∧
      (0 (2020 2 29 0 0 0 0) 0 'x') (1159⌶) 'k'
      (0 (2020 2 3 24 0 0 0) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(2020 2 3 24 0 0 0)0 'x')(1159⌶)'k'
|                                 ∧
      (0 (2020 2 3 4 60 0 0) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(2020 2 3 4 60 0 0)0 'x')(1159⌶)'k'
|                                 ∧
      (0 (2020 2 3 4 5 6 1) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(2020 2 3 4 5 6 1)0 'x')(1159⌶)'k'
|                                ∧
      (0 (2020 2 3 4 5 6.5 0) 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0(2020 2 3 4 5 6.5 0)0 'x')(1159⌶)'k'
|                                  ∧
      (0 (2020 2 3 4 5 6) 0 'x') (1159⌶) 'k'
LENGTH ERROR: Invalid date/time
|      (0(2020 2 3 4 5 6)0 'x')(1159⌶)'k'
|                              ∧
      (0 (7 1⍴2020 2 3 4 5 6 0) 0 'x') (1159⌶) 'k'
RANK ERROR: Invalid date/time
|      (0(7 1⍴2020 2 3 4 5 6 0)0 'x')(1159⌶)'k'
|                                    ∧
      (0 5 0 'x') (1159⌶) 'k'
LENGTH ERROR: Invalid date/time
|      (0 5 0 'x')(1159⌶)'k'
|                 ∧
      (0 'abcdefg' 0 'x') (1159⌶) 'k'
DOMAIN ERROR: Invalid date/time
|      (0 'abcdefg' 0 'x')(1159⌶)'k'
|                         ∧
      ⍝ the author: a non-empty character vector, or one character
      (0 (2020 2 3 4 5 6 0) 0 '') (1159⌶) 'k'
LENGTH ERROR
|      (0(2020 2 3 4 5 6 0)0 '')(1159⌶)'k'
|                               ∧
      (0 (2020 2 3 4 5 6 0) 0 (2 2⍴'ab')) (1159⌶) 'k'
RANK ERROR
|      (0(2020 2 3 4 5 6 0)0(2 2⍴'ab'))(1159⌶)'k'
|                                      ∧
      (0 (2020 2 3 4 5 6 0) 0 5) (1159⌶) 'k'
DOMAIN ERROR
|      (0(2020 2 3 4 5 6 0)0 5)(1159⌶)'k'
|                              ∧
      (0 (2020 2 3 4 5 6 0) 0 'q') (1159⌶) 'k'
      4⊃⎕AT 'k'
q
      ⍝ the rows against the names
      (0 (2020 2 3 4 5 6 0) 0) (1159⌶) 'k'
LENGTH ERROR
|      (0(2020 2 3 4 5 6 0)0)(1159⌶)'k'
|                            ∧
      (1 4⍴0 (2020 2 3 4 5 6 0) 0 'x') (1159⌶) 2 1⍴'ke'
LENGTH ERROR
|      (1 4⍴0(2020 2 3 4 5 6 0)0 'x')(1159⌶)2 1⍴'ke'
|                                    ∧
      (0 (2020 2 3 4 5 6 0) 0 'x') (1159⌶) 2 1⍴'ke'
LENGTH ERROR
|      (0(2020 2 3 4 5 6 0)0 'x')(1159⌶)2 1⍴'ke'
|                                ∧
      (2 2 4⍴0) (1159⌶) 'k'
RANK ERROR
|      (2 2 4⍴0)(1159⌶)'k'
|               ∧
      (0 0 0 0) (1159⌶) 'k'
DOMAIN ERROR
|      (0 0 0 0)(1159⌶)'k'
|               ∧
      ⍝ the first row that fails stops, the rows before it kept
      (2 4⍴0 (2023 3 3 3 3 3 0) 0 'ok' 0 (2023 13 1 0 0 0 0) 0 'no') (1159⌶) 2 1⍴'ke'
DOMAIN ERROR: Invalid date/time
|      (2 4⍴0(2023 3 3 3 3 3 0)0 'ok' 0(2023 13 1 0 0 0 0)0 'no')(1159⌶)2 1⍴'ke'
|                                                                ∧
      (4⊃⎕AT 'k'),'/',4⊃⎕AT 'e'
ok/x
      ⍝ a namespace holding functions is measured without the walk taking its
      ⍝ tree apart
      )clear
clear ws
      ns←⎕NS '' ⋄ ns.f←{⍵+1} ⋄ ns.g←+/
      (=/4 ⎕AT 'ns'),0<⊃4 ⎕AT 'ns'
1 1
      (ns.f 1)(ns.g 1 2)
2 3
      'sp' ⎕NS '' ⋄ sp.f←{⍵+1} ⋄ sp.g←+/
      (=/4 ⎕AT 'sp'),0<⊃4 ⎕AT 'sp'
1 1
      (sp.f 1)(sp.g 1 2)
2 3
