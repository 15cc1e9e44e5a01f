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
      ⍝ Lines are kept as the detokeniser writes them: blanks between tokens
      ⍝ go, a comment keeps its text; the header stays as typed.
      ∇r←c x
#< r  ←  x + 1   ⍝ add one
#< r←(r
#< r←r[1
#< [⎕]∇
[1]   
[2]   
warning unmatched parentheses
[3]   
warning unmatched brackets
[4]   
[0]   r←c x
[1]   r←x+1   ⍝ add one
[2]   r←(r
[3]   r←r[1
      ⍝ [n⎕m] shows line n and takes directives typed from column m on:
      ⍝ / deletes the character above; a period inserts what follows it and,
      ⍝ with nothing inserted, enters the line at once.
      ∇r←e x
#< r←x×10
#< [1⎕8]
#< //.+
#< [⎕]∇
[1]   
[2]   
[1]   r←x×10
|        
[1]   r←+10
[2]   
[0]   r←e x
[1]   r←+10
      ⍝ A comma inserts what follows it, shows the line and offers another
      ⍝ pass from there; characters beyond the line do nothing.
      ∇r←e x
#< [1⎕11]
#< ,×2
#< xyz.
#< [⎕]∇
[2]   
[1]   r←+10
|           
[1]   r←+10×2
|           
[1]   r←+10×2
[2]   
[0]   r←e x
[1]   r←+10×2
      e 4
20
      ⍝ A digit or a letter inserts blanks before the character above (a
      ⍝ letter five per place in the alphabet): the line is offered, not entered.
      ∇r←e x
#< [1⎕6]
#< 2 B
#< [⎕]
#< [1⎕0]
#< [1] r←x
#< [⎕]∇
[2]   
[1]   r←+10×2
|      
[1]     r←          +10×2
[1]   
[0]   r←e x
[1]   r←+10×2
[2]   
[1]   r←+10×2
[1]   
[2]   
[0]   r←e x
[1]   r←x
      ⍝ [n⎕m] of a line that does not exist shows nothing.
      ∇e
#< [7⎕3]
#< ∇
[2]   
[7]   
      ⍝ A header that names something twice is kept, with a warning.
      ∇r←dup x;y;x;⎕IO;⎕IO ⍝ x y
#< r←x
#< ∇
warning duplicate name
[1]   
[2]   
      dup 5
5
      ∇r←nodup xx;x;y ⍝ x x
#< r←xx
#< ∇
[1]   
[2]   
      nodup 6
6
      ∇nodup
#< [0] r←nodup xx;xx
#< ∇
[2]   
warning duplicate name
[1]   
      nodup 7
7
      ⍝ a line wider than the print width is listed in its canonical form; a narrower one as it was typed
      ⎕PW←42
      ∇r←wide     x    ;   aaaaaaaaaa   ;   bbbbbbbbbbbbbbb
#< [⎕]
#< ∇
[1]   
[0]   r←wide x;aaaaaaaaaa;bbbbbbbbbbbbbbb
[1]   
      ∇r←narrow   x
#< [⎕]
#< ∇
[1]   
[0]   r←narrow   x
[1]   
      ⍝ A line of ")" alone stores the line stored last again at the current number
      ⍝ and offers it for editing from column 1, as [n⎕1] does; with nothing stored
      ⍝ yet it is an ordinary line.
      ∇r←twice x
#< r←x+10
#< )
#<        /.
#< [⎕]∇
[1]   
[2]   
[2]   r←x+10
 
[2]   r←+10
[3]   
[0]   r←twice x
[1]   r←x+10
[2]   r←+10
      twice 4
10
      ∇paren
#< )
#< [∆1]∇
[1]   
warning unmatched parentheses
[2]   
