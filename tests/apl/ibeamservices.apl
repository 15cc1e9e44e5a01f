#! -q
      ⍝ 1234: the bytes of floating data in memory order, two hexadecimal digits each.
      1234⌶1.5
000000000000f83f
      ⍴1234⌶2 3⍴0.5
2 48
      ⎕FR←1287
      d←÷2
      ⎕FR←645
      ⎕DR d
1287
      1234⌶d
05000000000000000000000000003e30
      ⍴1234⌶2 2⍴d
2 64
      1234⌶0J1
0000000000000000000000000000f03f
      1234⌶1 2 3
DOMAIN ERROR
|      1234⌶1 2 3
|          ∧
      1234⌶'a'
DOMAIN ERROR
|      1234⌶'a'
|          ∧
      ⍝ 10: the E-magnitude of numbers written in code, clamped into 2…34 or ¯1.
      10⌶1
34
      10⌶99
2
      10⌶¯1
34
      10⌶20
¯1
      10⌶34
20
      10⌶'a'
DOMAIN ERROR
|      10⌶'a'
|        ∧
      ⍝ 182: retyping by native-file data-type code.
      x←163(182⌶)1 2.0 ¯3
      x ⋄ ⎕DR x
1 2 ¯3
83
      ⎕DR 645(182⌶)1 2 3
83
      ⎕DR 11(182⌶)1 0 1
11
      163(182⌶)1.5
DOMAIN ERROR
|      163(182⌶)1.5
|         ∧
      7(182⌶)1 2
DOMAIN ERROR: Invalid conversion code
|      7(182⌶)1 2
|       ∧
      1 2(182⌶)1
RANK ERROR
|      1 2(182⌶)1
|         ∧
      (1 1⍴163)(182⌶)1 2
RANK ERROR
|      (1 1⍴163)(182⌶)1 2
|               ∧
      163(182⌶)⊂1 2
DOMAIN ERROR
|      163(182⌶)⊂1 2
|         ∧
      ⎕DR 80(182⌶)'abc'
80
      ⍝ 600: the trap-flags word; 2 at start.
      600⌶3
2
      600⌶0
3
      ⍝ 2031: the system function names, the niladic names and the commands.
      f←2031⌶7
      (⊃f) (≢f) (∧/'⎕'=⊃¨f) (∨/(⊂'⎕NL')≡¨f)
 ⎕ARBIN  110 1 1
      n←2031⌶8
      (∧/'⎕'=⊃¨n) (∨/(⊂'⎕TS')≡¨n) (∨/(⊂'⎕IO')≡¨n) (∨/(⊂'⎕NL')≡¨n)
1 1 0 0
      c←2031⌶9
      (⊃c) (≢c) (∧/')'=⊃¨c)
 )CLEAR  32 1
      2031⌶10
DOMAIN ERROR
|      2031⌶10
|          ∧
      ⍝ 2041: the conversion substitutes; a monadic call stores nothing.
      2041⌶1
      'v'(2041⌶)1
      2041⌶1
v
      2041⌶1
      2041⌶3
DOMAIN ERROR
|      2041⌶3
|          ∧
      ⍝ 2035: the meaning of Pixel.
      2035⌶'ScaledPixel'
RealPixel
      2035⌶'RealPixel'
ScaledPixel
      2035⌶'RealPixel'
RealPixel
      2035⌶'Pixel'
DOMAIN ERROR
|      2035⌶'Pixel'
|          ∧
      2035⌶''
DOMAIN ERROR
|      2035⌶''
|          ∧
      2035⌶1 2
DOMAIN ERROR
|      2035⌶1 2
|          ∧
      2035⌶2 2⍴'ab'
RANK ERROR
|      2035⌶2 2⍴'ab'
|          ∧
      ⍝ 2400: the compiler option word; bit 0 alone is accepted, and it clears the compile mode.
      400⌶5
0
      2400⌶1
10
      400⌶0
0
      2400⌶0
1
      2400⌶2
DOMAIN ERROR
|      2400⌶2
|          ∧
      2400⌶¯1
DOMAIN ERROR
|      2400⌶¯1
|          ∧
      ⍝ 4074: the build and the process as a new namespace.
      a←4074⌶0 ⋄ a.⎕NL ⍳9
      (4074⌶1).⎕NL 9
BuiltFor
      (4074⌶1).BuiltFor.Hardware.Genre
x86-64
      (4074⌶1).BuiltFor.Hardware.Specific
non-specific
      b←(4074⌶1).BuiltFor
      b.Bits b.CharSet b.Endian b.Revision (⎕DR b.Revision) (⎕DR b.Bits)
64  Unicode  Little  37353 323 83
      (4074⌶3).⎕NL 9
BuiltFor 
RunningOn
      (4074⌶4).⎕NL ⍳9
      r←(4074⌶2).RunningOn
      r.⎕NL 2
Executable
Null      
PPid      
Pid       
Uid       
      p←(4074⌶2).RunningOn.Pid ⋄ q←(4074⌶2).RunningOn.Pid
      p≡q
1
      (4074⌶2)≡4074⌶2
0
      ∧/p∊⎕D
1
      ⎕NC'r.Executable' ⋄ (⊃⎕NC'r.PPid')
2
2
      4074⌶¯1
DOMAIN ERROR: Argument must be positive
|      4074⌶¯1
|          ∧
      4074⌶1 2
LENGTH ERROR: Argument must be single
|      4074⌶1 2
|          ∧
      4074⌶1.5
DOMAIN ERROR: Argument must be positive
|      4074⌶1.5
|          ∧
      4074⌶⍬
LENGTH ERROR: Argument must be single
|      4074⌶⍬
|          ∧
      1(4074⌶)1
SYNTAX ERROR: The function does not take a left argument
|      1(4074⌶)1
|       ∧
      ⍝ 2350: no GUI object is current; the list is empty and a valid ⍵ is not stored.
      ⍴2350⌶⎕NULL
0
      ⍴2350⌶'Alpha' 'Beta'
0
      ⍴2350⌶,⊂2 2⍴'abcd'
0
      2350⌶,⊂1 2 3
DOMAIN ERROR
|      2350⌶,⊂1 2 3
|          ∧
      2350⌶⊂'abc'
DOMAIN ERROR
|      2350⌶⊂'abc'
|          ∧
      2350⌶'abc'
DOMAIN ERROR
|      2350⌶'abc'
|          ∧
      ⍝ 4454: the search settings.
      4454⌶0
     0
      'abc'(4454⌶)1
     0
      4454⌶0
 abc    0
      ('find' 'repl' 5)(4454⌶)1
 abc    0
      4454⌶0
 find  repl  5
      ('fi' 'rp')(4454⌶)1
 find  repl  5
      4454⌶0
 fi  rp  5
      (⊂'only')(4454⌶)1
RANK ERROR
|      (⊂'only')(4454⌶)1
|               ∧
      (,⊂'only')(4454⌶)1
 fi  rp  5
      4454⌶0
 only  rp  5
      ('aa' 'bb' 'cc' 'dd')(4454⌶)1
LENGTH ERROR
|      ('aa' 'bb' 'cc' 'dd')(4454⌶)1
|                           ∧
      ('aa' 1)(4454⌶)1
DOMAIN ERROR
|      ('aa' 1)(4454⌶)1
|              ∧
      (1 'bb' 7)(4454⌶)1
DOMAIN ERROR
|      (1 'bb' 7)(4454⌶)1
|                ∧
      ('aa' 'b')(4454⌶)1
DOMAIN ERROR
|      ('aa' 'b')(4454⌶)1
|                ∧
      4454⌶0
 only  rp  5
      4454⌶2
VALUE ERROR: Invalid right argument
|      4454⌶2
|          ∧
      4454⌶'a'
DOMAIN ERROR: Invalid right argument
|      4454⌶'a'
|          ∧
      4454⌶0 0
RANK ERROR
|      4454⌶0 0
|          ∧
      4454⌶1.5
DOMAIN ERROR: Invalid right argument
|      4454⌶1.5
|          ∧
      (4454⌶)1
LENGTH ERROR
|      (4454⌶)1
|      ∧
      (2 2⍴'ab')(4454⌶)1
RANK ERROR
|      (2 2⍴'ab')(4454⌶)1
|                ∧
      ('a(b' '' 4)(4454⌶)1
 only  rp  5
      4454⌶0
     4
      ('a(b' '' 0)(4454⌶)1
     4
      4454⌶0
 a(b    0
      ⍴¨4454⌶0
 3  0   
      ⍝ 2704: the switch an abnormal end consults before it saves CONTINUE, kept as 1-⍵; the previous setting
      ⎕←2704⌶0
0
      ⎕←2704⌶1
0
      ⎕←2704⌶0
1
      2704⌶1 ⋄ 2704⌶1
      x←2704⌶0 ⋄ x
1
      2704⌶1 1
RANK ERROR: Invalid right argument
|      2704⌶1 1
|          ∧
      2704⌶,1
RANK ERROR: Invalid right argument
|      2704⌶,1
|          ∧
      2704⌶2
DOMAIN ERROR: Invalid right argument
|      2704⌶2
|          ∧
      2704⌶'a'
DOMAIN ERROR: Invalid right argument
|      2704⌶'a'
|          ∧
      ⎕←2704⌶0
0
      ⍝ 49374: the offsets at which the lines of a traditional function start in its code, header first
      ⎕FX 'r←g w' 'r←w' 'r←r+1'
g
      o←49374⌶⎕OR'g' ⋄ (≢o) (∧/2</o) (181⌶o)
3 1 163
      ⍝ a longer line moves the lines after it, and every line has its offset
      ⎕FX 'r←g3 w' 'r←w+w+w' 'r←r+1'
g3
      0<(49374⌶⎕OR'g3')-o
0 0 1
      ⎕FX 'r←g2 w' 'r←w' 'r←r+1' '⍝ a comment' ''
g2
      ≢49374⌶⎕OR'g2'
5
      49374⌶1 2 3
DOMAIN ERROR
|      49374⌶1 2 3
|           ∧
      49374⌶'g'
DOMAIN ERROR
|      49374⌶'g'
|           ∧
      49374⌶⎕OR'+'
DOMAIN ERROR
|      49374⌶⎕OR'+'
|            ∧
      1(49374⌶)⎕OR'g'
SYNTAX ERROR: The function does not take a left argument
|      1(49374⌶)⎕OR'g'
|       ∧
