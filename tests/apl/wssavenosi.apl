#! -q
#in a fresh directory
      ⍝ 0 ⎕SAVE from a thread other than the first: the image holds thread 0 alone, every localised name global
      v←1 ⋄ ⎕IO←1
      ⎕FX 'z←g x;v;⎕IO' 'v←3 ⋄ ⎕IO←0' 'z←0 ⎕SAVE x'
g
      ⎕FX 'z←f x;v' 'v←2' 'z←⎕TSYNC g&x'
f
      f 'y'
1
      v ⎕IO
1 1
      )LOAD y
DIR/y.vws saved TIME
      ⎕TNUMS
0
      v ⎕IO
1 1
      )SI
      )SAVE
DIR/y.vws saved TIME
      ⍝ from thread 0 while others wait: the running threads go on, the image has none of them
      ⎕FX 'z←h x;v' 'v←4' 'z←{⎕TGET ⍵}&x'
h
      {t←h 99 ⋄ s←0 ⎕SAVE 'y' ⋄ s,←⎕TNUMS≡0,t ⋄ s,⊃⎕TSYNC t,{⎕TPUT ⍵}&99}0
1 1 99
      )LOAD y
DIR/y.vws saved TIME
      ⎕TNUMS
0
      v
1
      ⍝ a thread holding a token and one waiting for it both finish after the save
      ⎕FX 'r←a x' ':Hold ''k''' 'r←⎕TGET 98' ':EndHold'
a
      ⎕FX 'r←b x' ':Hold ''k''' 'r←7' ':EndHold'
b
      {t←a&0 ⋄ _←⎕DL 0.02 ⋄ t,←b&0 ⋄ _←⎕DL 0.02 ⋄ s←0 ⎕SAVE 'y' ⋄ s,2↑⎕TSYNC t,{⎕TPUT ⍵}&98}0
1 98 7
      )LOAD y
DIR/y.vws saved TIME
      ⎕TNUMS
0
