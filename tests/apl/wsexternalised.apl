#! -q
#in a fresh directory
      ⍝ an array of 1000 floats moves out of the heap: the heap does not grow by it
      v←1000⍴0.5 1.25 ⋄ w←⎕WA
      e←8674⌶v
      (w-⎕WA)<1000
1
      e≡v
1
      (⎕DR e)(⍴e)(+/e)
645  1000  875
      ⍝ nested values, and values used as the arrays they stand for
      n←8674⌶(1 2 3)(⊂'abc')(2 2⍴⍳4)
      n
 1 2 3   abc   1 2 
|               3 4 
      ≡n
¯3
      (2⊃n)(⍴¨n)
  abc    3    2 2  
      s←8674⌶'x' ⋄ s,'y'
xy
      ⍝ refused: a namespace inside, a left argument
      8674⌶⎕NS''
DOMAIN ERROR: Namespace/object references are not allowed
|      8674⌶⎕NS''
|          ∧
      ⎕DMX.(EN Message Category)
11  Namespace/object references are not allowed  Externalise data 
      8674⌶1 (⎕NS'') 2
DOMAIN ERROR: Namespace/object references are not allowed
|      8674⌶1(⎕NS'')2
|          ∧
      1(8674⌶)2
SYNTAX ERROR: The function does not take a left argument
|      1(8674⌶)2
|       ∧
      ⍝ stored into: the name takes the array, a name sharing the reference keeps it
      k←8674⌶10 20 30 ⋄ k2←k
      k2[1]←9 ⋄ k,←40 ⋄ k2 k
 9 20 30  10 20 30 40 
      m←8674⌶1 2 ⋄ m+←1 ⋄ m
2 3
      ⍝ stored into by index and by selection as into the plain array beside it;
      ⍝ a name sharing the reference keeps its value: each row 1 1
      ⎕FX 'r←v both e;x;p;y' 'x←8674⌶v ⋄ p←v ⋄ y←x' '⍎''T'' ⎕R ''x''⊢e' '⍎''T'' ⎕R ''p''⊢e' 'r←(x≡p)(y≡v)'
both
      nd←(1 2)(3 4) ⋄ nm←2 2⍴(1 2)(3 4)'a' 'b' ⋄ s5←⍳5
      ↑nd∘both¨'T[2]←⊂''x''' 'T[1 2]←(7 8)9' '(2⊃T)←''x''' '(⊃T)←9' '((2⊃T)[1])←7' 'T,←⊂5 6' 'T+←1' 'T[2]←⊂''x'' ⋄ T[2]←⊂''y'''
1 1
1 1
1 1
1 1
1 1
1 1
1 1
1 1
      ↑nm∘both¨'T[2;1]←⊂''z''' '((⊂1 1)⊃T)←0' '(,T)[4]←⊂''q'''
1 1
1 1
1 1
      ↑s5∘both¨'(2↑T)←0' '(¯1↑T)←0' '(3↓T)←0' '((T>2)/T)←0' 'T[2]←⊂''x'''
1 1
1 1
1 1
1 1
1 1
      ('ab' (⊂'cd' 'ef'))both'(⊃⊃2⊃T)←''X'''
1 1
      ⍝ a nested item kept after the value went is stored into as well
      d←8674⌶⊂(1 2)(3 4) ⋄ y←⊃d ⋄ ⎕EX'd' ⋄ y[1]←⊂'q' ⋄ y≡'q'(3 4)
1
      ⍝ its size is the size of the array it stands for
      a←8674⌶⍳5 ⋄ p←⍳5 ⋄ (⎕SIZE 'a')=⎕SIZE 'p'
1
      a←8674⌶(1 2 3)(⊂'abc') ⋄ p←(1 2 3)(⊂'abc') ⋄ (⎕SIZE 'a')=⎕SIZE 'p'
1
      {}⎕EX¨'p' 'a'
      ⍝ a value fetched out of one stays after the reference goes
      f←⊂e ⋄ ⎕EX 'e' ⋄ (⊃f)≡v
1
      ⍝ two externalised values survive a save and a load
      )WSID xvals
was CLEAR WS
      )SAVE
xvals.vws saved TIME
      )CLEAR
clear ws
      n
VALUE ERROR: Undefined name: n
|      n
|      ∧
      )LOAD xvals
DIR/xvals.vws saved TIME
      n ((⊃f)≡v) k2
  1 2 3   abc   1 2   1  9 20 30 
|                3 4              
      s1←8674⌶'sh' 'ared' ⋄ s2←s1
      big←8674⌶1e5⍴2.5
      )SAVE
DIR/xvals.vws saved TIME
      )LOAD xvals
DIR/xvals.vws saved TIME
      +/big
250000
      ⍝ erasing it frees no heap
      w←⎕WA ⋄ ⎕EX'big' ⋄ (|w-⎕WA)<1000
1
      ⍝ a copy brings each value as an externalised value of its own, stored into as
      ⍝ the others; two names holding one reference each get the value
      )CLEAR
clear ws
      )COPY xvals n s1 s2
DIR/xvals.vws saved TIME
      (n≡(1 2 3)(⊂'abc')(2 2⍴⍳4)),(s1≡s2),s2≡'sh' 'ared'
1 1 1
      n[2]←⊂'x' ⋄ s2[1]←⊂'SH' ⋄ (n≡(1 2 3)'x'(2 2⍴⍳4)) s1 s2
1   sh  ared    SH  ared  
      ⍝ a namespace's clone takes a value of its own
      ns←⎕NS'' ⋄ ns.e←8674⌶'in' 'val' ⋄ n2←⎕NS ns ⋄ n2.e[1]←⊂'X' ⋄ n2.e ns.e
 X val    in  val  
      ⍝ nothing of them stays after a clear
      )LOAD xvals
DIR/xvals.vws saved TIME
      ⎕CLEAR
      ⎕NC 'n'
0
      ⍝ an item fetched out of a value keeps it when the reference goes, however deep
      a←8674⌶(⍳3)(⍳4) ⋄ x←⊃a ⋄ ⎕EX'a'
      c←8674⌶'abcdefgh' 'ij'
      x
1 2 3
      a←8674⌶⊂(⍳3)(⍳4) ⋄ y←2⊃⊃a ⋄ ⎕EX'a'
      d←8674⌶'abcdefgh' 'ij'
      x y
 1 2 3  1 2 3 4 
      ⎕EX¨'xy' ⋄ c d
  abcdefgh  ij    abcdefgh  ij  
      ⎕EX¨'cd'
      ⍝ nesting too deep to copy is refused; the interpreter stays
      z←8674⌶⊂⍣10001⊢1 2
LIMIT ERROR
|      z←8674⌶⊂⍣10001⊢1 2
|            ∧
      ≡8674⌶⊂⍣50⊢1 2
51
      ⍝ 0 ⎕SAVE while a value waits to go back into the workspace
      a←8674⌶(⍳3)(⍳4) ⋄ x←⊂a
      ⎕EX'a' ⋄ 0 ⎕SAVE 'xvtb'
1
      )LOAD xvtb
DIR/xvtb.vws saved TIME
      x
  1 2 3  1 2 3 4  
      ⍝ 0 ⎕SAVE with externalised values: they go with the image, the workspace keeps its own
      )CLEAR
clear ws
      v←8674⌶⍳10 ⋄ w←8674⌶'abc' (2 2⍴⍳4)
      ⎕FX 'z←f;t' 't←8674⌶100+⍳5' 'z←0 ⎕SAVE ''nosi''' 'z←z,t'
f
      f
1 101 102 103 104 105
      v[2]←99 ⋄ v
1 99 3 4 5 6 7 8 9 10
      )LOAD nosi
DIR/nosi.vws saved TIME
      ⎕SI

      v w
 1 2 3 4 5 6 7 8 9 10   abc  1 2  
|                             3 4  
      ⎕NC 't'
0
      v[3]←0 ⋄ v
1 2 0 4 5 6 7 8 9 10
      ⍝ an item fetched out of a value whose last name the save cuts back comes into the image
      ⎕FX 's;t' 't←8674⌶(1 2)(3 4 5)' 'u←⊃⌽t' '÷0'
s
      s
DOMAIN ERROR: Divide by zero
s[3] ÷0
     ∧
      0 ⎕SAVE 'cut'
1
      )SI
s[3]*
      u
3 4 5
      →
      )LOAD cut
DIR/cut.vws saved TIME
      u v
 3 4 5  1 2 0 4 5 6 7 8 9 10 
      ⍝ an external workspace cannot take them with it
      8667⌶3 'ext'
DOMAIN ERROR: Workspace references externalised data
|      8667⌶3 'ext'
|          ∧
      ⎕NEXISTS 'ext'
0
