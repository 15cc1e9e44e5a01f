#! -q
      ⍝ A new function: the header, then its lines under the prompts; ∇ fixes it.
      ∇r←f x
#< r←x+1
#< r←r×2
#< ∇
[1]   
[2]   
[3]   
      f 3
8
      ⍝ [1.5] stores a line between 1 and 2, and the next prompt is [1.6].
      ∇f
#< [1.5] r←r+100
#< [⎕]
#< ∇
[3]   
[1.6] 
[0]   r←f x
[1]   r←x+1
[1.5] r←r+100
[2]   r←r×2
[3]   
      f 3
208
      ⍝ [∆0] leaves the header; [12345] has too many digits and is ignored;
      ⍝ an unclosed quote is refused and the line offered again.
      ∇g
#< 'abc
#< 'abc'
#< [∆0]
#< [12345] 1+1
#< [1.23456] 2+2
#< [⎕]∇
[1]   
open quote error
[1]   'abc
[1]   
[2]   
[2]   
[2]   
[2]   
[0]   g
[1]   'abc'
      g
abc
      ⍝ Deleting a line, and a count of lines.
      ∇k
#< 1
#< 2
#< 3
#< 4
#< [∆2]
#< [3∆2]
#< [⎕]∇
[1]   
[2]   
[3]   
[4]   
[5]   
[3]   
[5]   
[0]   k
[1]   1
      ⍝ A bare ∇, a dfn and a variable cannot be edited.
      ∇
defn error
      h←{⍵}
      ∇h
sorry this editor can't cope with this function
      v←3
      ∇v
defn error
      ⍝ A function of its header alone.
      ∇r←p x
#< ∇
[1]   
      ⎕NR 'p'
 r←p x 
