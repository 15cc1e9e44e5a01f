#! -q
      ⍝ at the session: no levels
      ⎕STATE 'a'
|        
      ⍴¨⎕STATE 'a'
 0  0  0  0 
      a←'global'
      ⍝ g localises a, sets it and calls f, which localises a too
      ⎕FX 'r←f;a' 'a←''f''' 'r←⎕STATE ''a'''
f
      ⎕FX 'r←g;a' 'a←''g''' 'r←f'
g
      s←g
      ⍴¨s
 2  2  2  2 
      s[1 2 3]
 1 1  0 0  2 2 
      s[4]
 g global  
      ⍝ a name no function localises: zeros, and nothing in items 3 and 4
      ⎕FX 'r←h' 'r←⎕STATE ''a'''
h
      h
 0  0     
      ⎕FX 'r←k' 'r←h'
k
      ⍴¨k
 2  2  0  0 
      ⍝ localised where it had no value: its class 0 and no value kept
      ⎕FX 'r←m;z' 'r←⎕STATE ''z'''
m
      m
 1  0  0   
      ⍝ a dfn is a level too
      ⎕FX 'r←d;a' 'r←{⎕STATE ''a''}0'
d
      d
 0 1  0 0  2   global  
      ⍝ item 2: a function that runs below the level
      ⎕FX 'r←top' 'r←mid 0'
top
      ⎕FX 'r←mid x;top' 'top←1' 'r←⎕STATE ''top'''
mid
      top
 1 0  2 0  3     
      ⍝ 1 where it is only suspended further down
      ⎕FX 'r←sus' 'r←÷0'
sus
      sus
DOMAIN ERROR: Divide by zero
sus[1] r←÷0
|         ∧
      ⎕FX 'r←loc;sus' 'r←⎕STATE ''sus'''
loc
      loc
 1 0  1 0  3     
      →
      ⎕STATE 'nosuch'
|        
      ⎕STATE ''
|        
      ⎕STATE 1
DOMAIN ERROR
|      ⎕STATE 1
|      ∧
      ⎕STATE 2 2⍴'ab'
RANK ERROR
|      ⎕STATE 2 2⍴'ab'
|      ∧
      ⎕STATE ⊂'ab'
DOMAIN ERROR
|      ⎕STATE⊂'ab'
|      ∧
