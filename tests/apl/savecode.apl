#! -q
#in a fresh directory
      ⍝ ⎕SAVE writes the workspace with its state indicator; the result is 1
      x←42 ⋄ ⎕FX 'r←sq y' 'r←y×y'
sq
      ⎕SAVE 'one'
1
      x←0
      )LOAD one
DIR/one.vws saved TIME
      x,sq 3
42 9
      ⍝ the name: characters without a NUL, a vector at most, 254 characters at most
      ⍝ when the extension is added (255 characters are too long)
      ⎕SAVE 255⍴'a'
LIMIT ERROR: File name is too long
|      ⎕SAVE 255⍴'a'
|      ∧
      ⎕DMX.Message
File name is too long
      d←(100⍴'d'),'/',100⍴'e'
      ⊢2 ⎕MKDIR d
1
      ⎕SAVE d,'/',52⍴'f'
1
      ⎕SAVE d,'/',53⍴'f'
LIMIT ERROR: File name is too long
|      ⎕SAVE d,'/',53⍴'f'
|      ∧
      ⎕SAVE 1 2
DOMAIN ERROR
|      ⎕SAVE 1 2
|      ∧
      ⎕SAVE 2 2⍴'ab'
RANK ERROR
|      ⎕SAVE 2 2⍴'ab'
|      ∧
      ⎕SAVE 'a',⎕AV[⎕IO],'b'
DOMAIN ERROR
|      ⎕SAVE'a',⎕AV[⎕IO],'b'
|      ∧
      ⍝ the left argument: 1 with the state indicator, 0 without
      2 ⎕SAVE 'two'
DOMAIN ERROR
|      2 ⎕SAVE'two'
|        ∧
      (1 1) ⎕SAVE 'two'
LENGTH ERROR
|      (1 1)⎕SAVE'two'
|           ∧
      (1 1⍴1) ⎕SAVE 'two'
RANK ERROR
|      (1 1⍴1)⎕SAVE'two'
|             ∧
      'a' ⎕SAVE 'two'
DOMAIN ERROR
|      'a'⎕SAVE'two'
|         ∧
      1 ⎕SAVE 'two.vws'
1
      )LOAD two
DIR/two.vws saved TIME
      x
42
      ⍝ 0 ⎕SAVE leaves the state indicator out: names keep their global values
      x←'global' ⋄ ⎕FX 'g;x' 'x←''local''' 'r←0 ⎕SAVE ''nosi''' 'x' '÷0'
g
      g
local
DOMAIN ERROR: Divide by zero
g[4] ÷0
|     ∧
      x
local
      )LOAD nosi
DIR/nosi.vws saved TIME
      x
global
      )SI
      )LOAD two
DIR/two.vws saved TIME
      ⍝ refused while other threads run: nothing is written
      ⎕FX 'waitfor x;z' 'z←⎕TGET x'
waitfor
      t←waitfor&7
      ⎕SAVE 'three'
DOMAIN ERROR: Threads are running
|      ⎕SAVE'three'
|      ∧
      ⎕DMX.Message
Threads are running
      ⎕TPUT 7 ⋄ ⎕TSYNC t
      ⍝ refused while a component file is held, before the name is looked at;
      ⍝ holds end when the session takes input again, so they are taken in a function
      'held'⎕FCREATE 1 ⋄ 'held2'⎕FCREATE 2 ⋄ ⎕FUNTIE 1 2
      'held'⎕FSTIE 1 ⋄ 'held2'⎕FSTIE 2
      ⎕FX 'r←hold n' 'r←⎕FHOLD n' 'r←⎕SAVE ''three'''
hold
      hold 1
HOLD ERROR
hold[2] r←⎕SAVE'three'
|          ∧
      )RESET
      ⎕FX 'r←hold2 n' 'r←⎕FHOLD n' 'r←0 ⎕SAVE 2 2⍴''ab'''
hold2
      hold2 2
HOLD ERROR
hold2[2] r←0 ⎕SAVE 2 2⍴'ab'
|             ∧
      )RESET
      ⎕NEXISTS 'three.vws'
0
      ⍝ a hold released by ⎕FHOLD ⍬ no longer counts
      hold ⍬
1
      ⎕FUNTIE 1 2
      )LOAD two
DIR/two.vws saved TIME
      ⍝ a file of that name that is no workspace is not replaced
      ⎕SH 'cd > junk.vws'
      ⎕SAVE 'junk'
DOMAIN ERROR: File exists and is not a workspace or session file
|      ⎕SAVE'junk'
|      ∧
      ⎕CY 'junk'
DOMAIN ERROR: Not a workspace
|      ⎕CY'junk'
|      ∧
      ⍝ ⎕LOAD takes 248 characters at most; ⎕LOAD and ⎕CY check their arguments
      x←'mark' ⋄ 0 ⎕SAVE 248⍴'a'
1
      ⎕SAVE 249⍴'a'
1
      x←'changed'
      ⎕LOAD 249⍴'a'
DOMAIN ERROR
|      ⎕LOAD 249⍴'a'
|      ∧
      x
changed
      ⍝ 248 are taken, also when the full name is longer than ⎕WSID holds
      ⎕LOAD 248⍴'a'
      x
mark
      ⎕LOAD 'a',⎕AV[⎕IO],'b'
DOMAIN ERROR
|      ⎕LOAD'a',⎕AV[⎕IO],'b'
|      ∧
      ⍝ a name cut at its NUL would open junk, which is no workspace
      ⎕CY 'junk',⎕AV[⎕IO],'b'
DOMAIN ERROR
|      ⎕CY'junk',⎕AV[⎕IO],'b'
|      ∧
      'v' ⎕CY 'junk',⎕AV[⎕IO],'b'
DOMAIN ERROR
|      'v'⎕CY'junk',⎕AV[⎕IO],'b'
|         ∧
      ⎕SAVE 'junk',⎕AV[⎕IO],'b'
DOMAIN ERROR
|      ⎕SAVE'junk',⎕AV[⎕IO],'b'
|      ∧
      ⎕LOAD 3
DOMAIN ERROR
|      ⎕LOAD 3
|      ∧
      ⎕CY 2 2⍴'ab'
RANK ERROR
|      ⎕CY 2 2⍴'ab'
|      ∧
      1 2 ⎕CY 'one'
DOMAIN ERROR
|      1 2 ⎕CY'one'
|          ∧
      (2 2 2⍴'x') ⎕CY 'one'
RANK ERROR
|      (2 2 2⍴'x')⎕CY'one'
|                 ∧
      ⍝ ⎕CLEAR clears the workspace and goes on at the top level
      ⎕FX 'f' 'y←1' '⎕CLEAR' 'y←2'
f
      f
      ⎕NL 2 3
      ⍝ ⎕EXCEPTION: nothing is ever caught from .NET
      ⎕EXCEPTION≡⎕NULL
1
      ⍝ 2400⌶1: a save first clears every trace, stop and monitor mark; )SAVE
      ⍝ reports the bits removed, ⎕SAVE says nothing; with bit 0 off the marks stay
      ⎕FX 'r←m' 'r←1' 'r←2' 'r←3'
m
      ⎕FX 'r←n' 'r←1'
n
      ⎕FX 'marks' '1 2 ⎕STOP ''m''' '3 ⎕TRACE ''m''' '1 2 3 ⎕MONITOR ''m''' '1 ⎕STOP ''n'''
marks
      marks
      )SAVE kept
kept.vws saved TIME
      (⎕STOP 'm')(⎕TRACE 'm')(⎕STOP 'n')
 1 2  3  1 
      2400⌶1
0
      )SAVE cleared
1 Trace bits cleared.
3 Stop bits cleared.
3 Monitor bits cleared.
cleared.vws saved TIME
      (≢¨(⎕STOP 'm')(⎕TRACE 'm')(⎕STOP 'n')),⍴⎕MONITOR 'm'
0 0 0 0 5
      marks
      ⎕SAVE 'quiet'
1
      ≢¨(⎕STOP 'm')(⎕TRACE 'm')(⎕STOP 'n')
0 0 0
      )LOAD kept
DIR/kept.vws saved TIME
      (⎕STOP 'm')(⎕TRACE 'm')(⎕STOP 'n')
 1 2  3  1 
      2400⌶0
1
