#! -q
      ⍝ The selection must be one integer naming a service
      8.5⌶0
DOMAIN ERROR: Invalid I-Beam function selection
|      8.5⌶0
|         ∧
      (8 8)⌶0
LENGTH ERROR: Invalid I-Beam function selection
|      (8 8)⌶0
|           ∧
      (+)⌶0
SYNTAX ERROR: Invalid I-Beam function selection
|      (+)⌶0
|        ∧
      2⌶0
DOMAIN ERROR: Invalid I-Beam function selection
|      2⌶0
|       ∧
      9000⌶0
DOMAIN ERROR
|      9000⌶0
|          ∧
      101⌶0
DOMAIN ERROR: I-Beam function 101 has been withdrawn
|      101⌶0
|         ∧
      1(1234⌶)1.5
SYNTAX ERROR: The function does not take a left argument
|      1(1234⌶)1.5
|       ∧
      ⍝ 7639 hands over an argument only inside an APL-coded definition
      7639⌶⍬
DOMAIN ERROR: Invalid I-Beam function selection
|      7639⌶⍬
|          ∧
      {7639⌶⍬}0
DOMAIN ERROR: Invalid I-Beam function selection
|      {7639⌶⍬}0
|           ∧
      5977⌶0
1
      ⍳⍬
1
      8835⌶,1
LENGTH ERROR
|      8835⌶,1
|          ∧
      ⍝ 8835 writes its bytes before every input request: a line feed shows as an empty line
      8835⌶1 10
¯1

      1+1
2

      ⍝ a matrix leaves the setting unchanged and raises nothing

      8835⌶2 2⍴1 18
1 10

      8835⌶1 256
DOMAIN ERROR
|      8835⌶1 256
|          ∧

      8835⌶¯2 5
DOMAIN ERROR
|      8835⌶¯2 5
|          ∧

      8835⌶18⍴1
LENGTH ERROR
|      8835⌶18⍴1
|          ∧

      8835⌶5
DOMAIN ERROR
|      8835⌶5
|          ∧

      8835⌶¯1
1 10
      8835⌶¯1
¯1
      ⍝ Set and read back within one line: nothing is written between
      a←8835⌶1 17 ⋄ b←8835⌶2 2⍴1 18 ⋄ c←8835⌶¯1 ⋄ d←8835⌶¯1
      a b c d
¯1  1 17  1 17  ¯1
      ⍝ 2031: vocabulary lists; 2 is the diagnostic message catalogue, one row
      ⍝ per message number from 0: category, its name, index in it, format
      ⍴2031⌶2
730
      ⊃(2031⌶2)[86]
1  General  85  Undefined name: %ls 
      (2031⌶2)[2]
 1  General  1  Divide by zero  
      ≢¨⊃(2031⌶2)[1]
1 0 1 0
      (2031⌶2)[730]
 29  Source Code Files  6  The type of code in "%ls" could not be inferred  
      ⍴2031⌶6
99
      3↑2031⌶6
48 49 43
      ⍝ 3: the control keywords that begin with a colon, in the keyword table's order
      k←2031⌶3
      ≢k
54
      4↑k
 :If  :AndIf  :OrIf  :ElseIf 
      ¯2↑k
 :  :: 
      k⍳':InEach' ':EndDisposable' ':Include' ':Signature' ':Pragma'
14 25 51 38 55
      ∧/':'=⊃¨k
1
      2031⌶10
DOMAIN ERROR
|      2031⌶10
|          ∧
      2031⌶1.5
DOMAIN ERROR: Invalid right argument
|      2031⌶1.5
|          ∧
      ⍝ 0: the GUI events, number and name, in order of number; 5: the property
      ⍝ names, the class names and each property's bits for each class
      e←2031⌶0
      (≢e),(2↑e),¯1↑e
320  0  All   1  MouseDown   998  CloseSessionItem  
      ∧/2</⊃¨e
1
      p←2031⌶5
      (⍴¨p),⎕DR 3⊃p
 453  91  453 91  83
      (1 2⊃p)(2 91⊃p)(≢1 292⊃p)
 Caption  HTMLRenderer  0
      ⍝ Type and Caption of Root, Form, Class (no properties) and HTMLRenderer, whose Caption is 448
      (3⊃p)[1+0 1 448;1+0 1 34 90]
11 11 0 11
11 11 0  0
 0  0 0 11
      ⍝ the bits that occur and how often
      {⍺,≢⍵}⌸(,3⊃p)~0
11 1953
 2  445
15   59
14    2
27  158
25    1
 9    1
18    3
      ⍝ 511: a fresh ⎕DMX record carrying ⍵; ¯1 drops the record
      511⌶5
1
      ⎕DMX.EN ⎕DMX.EM
5  LENGTH ERROR 
      511⌶¯1
1
      ⎕DMX.Message
An error occurred creating the ⎕DMX information
      511⌶'a'
DOMAIN ERROR: Invalid right argument
|      511⌶'a'
|         ∧
