#! -q TIMESLICE=0
      log←⍬
      ⎕FX 'loop tag;i' ':For i :In ⍳3' 'log,←tag' ':EndFor'
loop
      ⎕FX 'both' 'loop&1' 'loop 2'
both
      both
1
      log
1 2 1 2 1 2
      log←⍬
      d←{⍵=0:0 ⋄ log,←⍺ ⋄ ⍺∇⍵-1}
      1 d&3 ⋄ 2 d&3
2
3
0
0
      log
2 1 2 1 2 1
      ⎕FX 'parent;x' 'x←''parent''' 'child&0' 'inner'
parent
      ⎕FX 'inner;x' 'x←''inner''' 'go←1' ':While ~done' ':EndWhile'
inner
      ⎕FX 'child y' ':While ~go' ':EndWhile' '⎕←x' 'done←1'
child
      go←done←0 ⋄ x←'global'
      parent
4
parent
      x
global
      ⎕FX 'spawner;x' 'x←''spawner''' 'reader&0'
spawner
      ⎕FX 'reader y' '⎕←x'
reader
      spawner
5
global
