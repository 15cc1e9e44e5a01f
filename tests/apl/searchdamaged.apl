#! -q
#in a fresh directory
      ⍝ a saved search whose record was damaged is refused when it goes on
      ⎕IO←0
      ⎕FX 'z←f m' '{}÷n' 'n←n-1' 'z←m.Match,''!'''
f
      n←0
      (,'a')(,'y') ⎕R f ⊢'xayb'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SAVE one
one.vws saved TIME
      )RESET
      ⍝ the stored match of 'y' (2 to 3, after that of 'a' and the counts 1 1) made to end before it starts
      t←'one.vws' ⎕NTIE 0
      x←⎕NREAD t 83 (⎕NSIZE t) 0
      i←⍸(x=1)∧(2=1⌽x)∧(2=192⌽x)∧(3=193⌽x)∧(1=384⌽x)∧1=385⌽x
      ⍴i
1
      3 2 ⎕NREPLACE t (192+⊃i) 83
      ⎕NUNTIE t
      )LOAD one
DIR/one.vws saved TIME
      n←9
      →⎕LC
DOMAIN ERROR: Execution cannot resume because the version of the PCRE library has changed
|      (,'a')(,'y')⎕R f⊢'xayb'
|                     ∧
      )SI
      ⍝ the run's frame (tag, 7 slots, then the record from format 30 on) cut short after its first word
      n←0
      'a' ⎕R f ⊢'xa'
DOMAIN ERROR: Divide by zero
f[1] {}÷n
|       ∧
      )SAVE two
two.vws saved TIME
      )RESET
      t←'two.vws' ⎕NTIE 0
      x←⎕NREAD t 323 (⌊4÷⍨⎕NSIZE t) 0
      k←⍸(x=24469)∧(7=4⌽x)∧30=20⌽x
      ⍴k
1
      s←-x[(⊃k)-4]
      ¯13 ⎕NREPLACE t (4×(⊃k)-4) 323
      (s-13) 0 ⎕NREPLACE t (4×(⊃k)+22) 323
      ⎕NUNTIE t
      )LOAD two
DIR/two.vws saved TIME
      n←9
      →⎕LC
DOMAIN ERROR: Execution cannot resume because the version of the PCRE library has changed
|      'a'⎕R f⊢'xa'
|            ∧
      )SI
