#! -q
#in a fresh directory
      ⍝ display forms of values that are not arrays
      ns←⎕NS ''
      ns
#.[Namespace]
      ns 1
 #.[Namespace]  1
      ⍴⍕ns 1
17
      ns.⎕DF 'hello'
      ns
hello
      ns 2
 hello  2
      ns.⎕DF ⎕NULL
      )NS abc
#.abc
      #.abc
#.abc
      abc 1
 #.abc  1
      #
#
      # 1
 #  1
      ⍕#.abc
#.abc
      ⍝ a view of an instance as one of its classes: the class, ⎕CLASS and the instance
      ⎕FIX ':Class Base' ':EndClass'
      ⎕FIX ':Class Sub : Base' ':EndClass'
      s←⎕NEW Sub ⋄ v←Base ⎕CLASS s
      v
 #.Base  ⎕CLASS  #.[Sub] 
      v 1
  #.Base  ⎕CLASS  #.[Sub]   1
      ⍴⍕v
25
      s.⎕DF 'mine' ⋄ v
 #.Base  ⎕CLASS  mine 
      v.⎕DF 'seen' ⋄ v
seen
      ⎕FX 'r←f x' 'r←x'
f
      (⎕OR'f') 1
 ∇f  1
      ⍴(⎕OR'f') 1
2
      ⍴⍕(⎕OR'f') 1
6
      2 1⍴(⎕OR'f') 'ab'
 ∇f 
 ab 
      +/
+/
      +.×
+.×
      ∘.×
∘.×
      x←+.× ⋄ x
+.×
      ⍝ a function on its own is listed as its source
      f
     ∇r←f x
[1]   r←x  
     ∇     
      ⎕FX (⊂'r←h'),1000⍴⊂'r←1'
h
      ⍴⍕⎕OR'h'
1002 9
      (⍕⎕OR'h')[1 2 11 1001 1002;]
     ∇r←h
[1]   r←1
[10]  r←1
[1000]r←1
     ∇   
      ⎕FX ,⊂'k'
k
      ⎕OR 'k'
     ∇k
     ∇ 
      +
+
      ⎕NC
⎕NC
      f¨
 ∇f ¨
      ⍝ derived functions and trains show their parts; dfns among them their text
      {⍵×2}¨
 {⍵×2} ¨
      -×÷
-×÷
      +/÷≢
 +/ ÷≢
      (+/)(+.×)
 +/  +.× 
      t←⍕{⍵}¨ ⋄ t
⍕  {⍵} ¨ 
      ⍕{⍵}
⍕ {⍵} 
      ⌽∘⍕
⌽∘⍕
      ⍴⍕+.×
⍴⍕ +.× 
      ⎕FX 'r←k2 x' 'r←x'
k2
      k2∘f
 ∇k2 ∘ ∇f 
      ⍝ the diagnostic record shows its fields
      1÷0
DOMAIN ERROR: Divide by zero
|      1÷0
|       ∧
      ⎕DMX
 EM       DOMAIN ERROR   
 Message  Divide by zero 
      ⍴⍕⎕DMX
2 25
      ⍝ ⎕OR of a dfn, of a dfn that is an idiom and of a primitive: values in a strand
      u←{⍵+1} ⋄ i←{⍵} ⋄ p←+
      (⎕OR'u') 1
 ∇u  1
      (⎕OR'i') 1
 ∇i  1
      (⎕OR'p') 1
+  1
      ⍴(⎕OR'i') 1
2
      ⍝ on its own a dfn is listed in the del form, with its name when its record has one
      u
     ∇{⍵+1}
     ∇     
      ⎕OR'u'
     ∇u←{⍵+1}
     ∇       
      ⍝ an idiom written as a dfn is listed as any dfn is; other idioms show their glyphs
      i
     ∇{⍵}
     ∇   
      {⍺⍵}
     ∇{⍺⍵}
     ∇    
      ⊢/
⊢/
      ⍝ a dfn and dfns that are idioms, side by side: their representations,
      ⍝ the named form fixed again, and the names through a saved workspace
      )CLEAR
clear ws
      d←{⍵+1} ⋄ e←{⍵} ⋄ g←{⍺⍵}
      ⎕NR¨'deg'
  {⍵+1}    {⍵}    {⍺⍵}  
      ⎕CR¨'deg'
 {⍵+1}  {⍵}  {⍺⍵} 
      ⍴¨⎕CR¨'deg'
 1 5  1 3  1 4 
      ⎕OR¨'deg'
 ∇d  ∇e  ∇g 
      ⍝ the text alone names nothing: line 1 is at fault
      ⎕FX¨⎕NR¨'deg'
1 1 1
      ⎕FX¨⎕OR¨'deg'
 d  e  g 
      ⍝ once fixed under their names they show as named functions
      e
     ∇e←{⍵}
     ∇     
      ⎕NR¨'deg'
  d←{⍵+1}    e←{⍵}    g←{⍺⍵}  
      (d e g)
 ∇d  ∇e  ∇g 
      e 5
5
      1 g 2
1 2
      e¨1 2
1 2
      ⍝ an object representation assigned is a variable, whatever it represents
      h←⎕OR'e' ⋄ h 7
 ∇e  7
      ⎕NC 4 1⍴'degh'
3 3 3 2
      )FNS
d       e       g       
      )SAVE fns
fns.vws saved TIME
      )CLEAR
clear ws
      )LOAD fns
DIR/fns.vws saved TIME
      (d e g)
 ∇d  ∇e  ∇g 
      ⎕NR¨'deg'
  d←{⍵+1}    e←{⍵}    g←{⍺⍵}  
      e 6
6
      ⎕FX ⎕OR'g'
g
      g
     ∇g←{⍺⍵}
     ∇      
