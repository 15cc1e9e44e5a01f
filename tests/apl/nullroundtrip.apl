#! -q
#in a fresh directory
      ⍝ a value written away reads back as the same value: ⎕NULL comes back as ⎕NULL, not as a new namespace,
      ⍝ alone, among items, deep inside, in a matrix, twice over, beside a function's representation
      ⎕FX 'r←f x' 'r←x ⎕NULL'
f
      vals←⎕NULL(1 ⎕NULL'a')(⊂⊂⎕NULL)(2 2⍴⎕NULL 1'x'⎕NULL)(⎕NULL ⎕NULL)((⍳3)(⊂'ab' ⎕NULL))
      vals,←(1 0 1)(¯5 7 100)(300 ¯2000)(100000 ¯7)(1.5 ¯2.25)'abc' '⍺⍵∊'(1J2 3J¯4)⍬''(2 3⍴⍳6)(⊂⍬)
      vals,←⊂(⎕OR'f')⎕NULL
      ⍝ component files: of 8-byte units, with characters as ⎕AV positions, compressed
      cf←{⍵ ⎕FAPPEND¨⍺ ⋄ ⎕FREAD¨⍺,¨⍳≢⍵}
      vals≡¨('big'⎕FCREATE 0)cf vals
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      vals≡¨('av'(⎕FCREATE⍠'U' 0)0)cf vals
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      vals≡¨('zip'(⎕FCREATE⍠'Z' 1)0)cf vals
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      x←⎕FREAD 1 1
      x
[Null]
      ⎕NC'x'
2
      ⍝ serialised bytes, and those bytes through a native file
      vals≡¨{0(220⌶)1(220⌶)⍵}¨vals
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      vals≡0(220⌶)1(220⌶)vals
1
      ((⎕UCS 256|1(220⌶)vals)(¯1+⍳256)10)⎕NPUT'vals.bin'
      t←'vals.bin'⎕NTIE 0 ⋄ b←⎕NREAD t 83(⎕NSIZE t)0 ⋄ ⎕NUNTIE t
      vals≡0(220⌶)¯1↓b
1
      ⍝ its stream is that of files already written: version marker, back-reference marker, namespace header,
      ⍝ a namespace record whose flags word marks a variable value (256), no names (the low half of each unit)
      u←(8÷⍨≢2↓b)8⍴2↓b←1(220⌶)⎕NULL
      {⍵-(2*32)×⍵≥2*31}256⊥⍉⌽256|u[;⍳4]
7 0 3 286265601 32 256 7 20693 0 8 21765 0 0 ¯1 0 14 22741 8 256 0
      ∧/,u[;4+⍳4]∊0 ¯1
1
      ⍝ a stream that gives a namespace with names the flags of ⎕NULL is refused; ⎕NULL stays as it was
      n←⎕NS'' ⋄ n.a←1 ⋄ b←1(220⌶)n ⋄ b[2+2+8×18]←1
      0(220⌶){0::⎕EN,⊂⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}b
11  Incoming array is invalid 
      ≢⎕NULL.⎕NL 2 3 4 9
0
      ⍝ ⎕NULL in a namespace's variables and in a child namespace's is written in full where it stands
      ns←⎕NS'' ⋄ ns.v←⎕NULL ⋄ ns.w←1 ⎕NULL ⋄ ns.c←ns.⎕NS'' ⋄ ns.c.n←⊂⎕NULL
      m←⎕FREAD 1,ns ⎕FAPPEND 1
      m.(v w c.n)≡⎕NULL(1 ⎕NULL)(⊂⎕NULL)
1
      m.⎕NC 3 1⍴'vwc'
2 2 9
      m←0(220⌶)1(220⌶)ns
      m.(v w c.n)≡⎕NULL(1 ⎕NULL)(⊂⎕NULL)
1
      ⍝ a saved workspace keeps it, and the file read after a load still gives it
      ⎕FUNTIE ⎕FNUMS
      )SAVE vws
vws.vws saved TIME
      )CLEAR
clear ws
      )LOAD vws
DIR/vws.vws saved TIME
      (⊃vals)≡⎕NULL
1
      vals≡⎕FREAD¨(⊂'big'⎕FTIE 0),¨⍳≢vals
1
