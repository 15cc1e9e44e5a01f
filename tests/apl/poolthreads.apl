#! -q TIMESLICE=0
      ⍝ pool threads: one that awaits its next request instead of ending (state 28)
      2501⌶1
DOMAIN ERROR
|      2501⌶1
|          ∧
      2501⌶0
DOMAIN ERROR
|      2501⌶0
|          ∧
      ⎕FX 'r←pool x' 'r←2501⌶1' 'r←x'
pool
      pool&7
1
7
      {⍵[⍋⍵;]}2500⌶0
0 17 16
1 28 32
      ⎕TNUMS
0 1
      t←{2501⌶0}&0
0
      2501⌶2
DOMAIN ERROR
|      2501⌶2
|          ∧
      ⍝ 2502⌶ ends those that await a request
      2502⌶0
1
      ⎕TNUMS
0
      2502⌶0
0
      ⍝ a thread's name is a character vector
      {⎕TNAME←2 3⍴'abcdef' ⋄ 2505⌶⍵}&0
3
RANK ERROR
|      {⎕TNAME←2 3⍴'abcdef' ⋄ 2505⌶⍵}&0
|             ∧
      {⎕TNAME←,'w' ⋄ 2505⌶⍵}&0
4
Tid:4 (w)
