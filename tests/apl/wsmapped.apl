#! -q
#in a fresh directory
      ⍝ two external workspaces, for slots 1 and 2
      a←⍳5 ⋄ b←'text' ⋄ n←⎕NS '' ⋄ n.x←2 2⍴⍳4 ⋄ h←1 n ⋄ ⎕FX 'r←f x' 'r←x+a'
f
      g←{⍵×2} ⋄ nest←(⍳3)'ab'(⊂1 2) ⋄ big←1e5⍴0.5
      8667⌶1 'one'
      c←'second' ⋄ k←{⍵-1}
      (,¨'c' 'k')(8667⌶)2 'two.ext'
      )CLEAR
clear ws
      ⍝ nothing mapped
      ⍴8659⌶⍬
0 2
      b←'mine'
      8666⌶'one'
      ⍝ the names linked, a name already defined kept, a namespace copied in
      ⎕NL 2 3 9
a   
b   
big 
f   
g   
h   
n   
nest
      a b n.x nest (+/big) (⍴h)
 1 2 3 4 5  mine  1 2   1 2 3  ab   1 2    50000  2 
|                  3 4                               
      h[2].x
1 2
3 4
      ⍝ a function runs as a copy of its own, its names bound in the root
      f 10
11 12 13 14 15
      g 3
6
      ⍝ the compiler compiles such a copy too
      ⍴2(400⌶)'g'
0 4
      1(400⌶)'g'
1
      g 4
8
      ⍝ the listing: slot and file name
      8659⌶⍬
1  one.vwx 
      r←8666⌶'one'
      r
1  one.vwx 
      ⍝ the names of the file's own root namespace, as ⎕NL gives them there
      1(8659⌶)3
f
g
      1(8659⌶)2 9
a   
b   
big 
h   
n   
nest
      1(8659⌶),'M'
DOMAIN ERROR
|      1(8659⌶),'M'
|       ∧
      ⍝ its pages: written ones are private copies, the rest shared with the file
      s←1(8659⌶)'M'
      s[;1]
 Pagesize  Dirty pages  Clean pages 
      (⊃s[1;2])=4096
1
      ∧/0≤∊s[2 3;2]
1
      ⍝ values made from the file's values
      c←nest[2] ⋄ d←a b ⋄ e←a,⊂nest
      ⍝ unmapping on ⎕NULL keeps every value, now the workspace's own
      8666⌶⎕NULL
      ⍴8659⌶⍬
0 2
      a b c d e n.x (f 1) (g 3)
 1 2 3 4 5  mine   ab    1 2 3 4 5  mine   1 2 3 4 5   1 2 3  ab   1 2     1
|                                                                           3
|       2  2 3 4 5 6  6
|       4              
      8666⌶⎕NULL
      ⍝ a new mapping drops the names that depend on the old one
      )ERASE a b c d e f g h n nest big
      8666⌶'one'
      c←nest[2] ⋄ d←a b
      v←'own'
      8666⌶'one'
      ⎕NL 2 3 9
a   
b   
big 
f   
g   
h   
n   
nest
r   
s   
v   
      ⍝ an empty mask links nothing, yet the names are there to list
      ⍬(8666⌶)'one'
      ⎕NL 2 3 9
h
n
r
s
v
      1(8659⌶)3
f
g
      ⍝ some classes only
      3(8666⌶)'one'
      ⎕NL 2 3 9
f
g
h
n
r
s
v
      )ERASE f g
      ⍝ two files, in the order given
      8666⌶'one' 'two.ext'
      8659⌶⍬
1  one.vwx 
2  two.ext 
      ⎕NL 2 3 9
a   
b   
big 
c   
f   
g   
h   
k   
n   
nest
r   
s   
v   
      ⍝ a clear workspace has none
      )CLEAR
clear ws
      ⍴8659⌶⍬
0 2
      ⍝ one file twice: the request fails whole, the first is not mapped
      8666⌶'one' 'one'
INDEX ERROR: External workspace failed to load: unsuitable address
|      8666⌶'one' 'one'
|          ∧
      8659⌶⍬
      )CLEAR
clear ws
      ⍝ the arguments
      8666⌶'nosuch'
DOMAIN ERROR: Right argument should be a vector of file names
|      8666⌶'nosuch'
|          ∧
      8666⌶'one' 'nosuch'
DOMAIN ERROR: Right argument should be a vector of file names
|      8666⌶'one' 'nosuch'
|          ∧
      8659⌶⍬
      8666⌶9⍴⊂'one'
LENGTH ERROR: More filenames than are supported
|      8666⌶9⍴⊂'one'
|          ∧
      8666⌶2 2⍴⊂'one'
RANK ERROR: Right argument should be a vector of file names
|      8666⌶2 2⍴⊂'one'
|          ∧
      8666⌶(⊂2 2⍴'ab')
RANK ERROR: Right argument should be a vector of file names
|      8666⌶(⊂2 2⍴'ab')
|          ∧
      8666⌶(⊂2 2⍴'ab'),⊂'x'
RANK ERROR: Filename should be a vector
|      8666⌶(⊂2 2⍴'ab'),⊂'x'
|          ∧
      8666⌶(⊂261⍴'x'),⊂'a'
LENGTH ERROR: File name is too long
|      8666⌶(⊂261⍴'x'),⊂'a'
|          ∧
      8666⌶,⊂257⍴'x'
LENGTH ERROR: File name is too long
|      8666⌶,⊂257⍴'x'
|          ∧
      (2 2⍴2)(8666⌶)'one'
RANK ERROR
|      (2 2⍴2)(8666⌶)'one'
|             ∧
      1(8666⌶)'one'
DOMAIN ERROR
|      1(8666⌶)'one'
|       ∧
      10(8666⌶)'one'
DOMAIN ERROR
|      10(8666⌶)'one'
|        ∧
      1 2(8659⌶)'M'
LENGTH ERROR: Left argument should be a slot identifier
|      1 2(8659⌶)'M'
|         ∧
      3(8659⌶)'M'
INDEX ERROR: Left argument should be a slot identifier
|      3(8659⌶)'M'
|       ∧
      8659⌶'M'
RANK ERROR: When used monadically the right argument must be an empty vector
|      8659⌶'M'
|          ∧
      ⍝ files that cannot be used: short, not an external workspace, a heap
      ⍝ that does not hold together; nothing is linked from any
      'short'⎕NPUT'short.vwx'
      8666⌶'short'
LENGTH ERROR: External workspace unusable
|      8666⌶'short'
|          ∧
      t←'bad.vwx'⎕NCREATE 0 ⋄ (¯86 3 17 16 17 1 ¯23 ¯92,32⍴0)⎕NAPPEND t 83 ⋄ ⎕NUNTIE t
      8666⌶'bad'
NONCE ERROR: External workspace unusable
|      8666⌶'bad'
|          ∧
      t←'nobase.vwx'⎕NCREATE 0 ⋄ (¯86 25 17 16 17 1 ¯23 ¯92,32⍴0)⎕NAPPEND t 83 ⋄ ⎕NUNTIE t
      8666⌶'nobase'
INDEX ERROR: External workspace failed to load: unsuitable address
|      8666⌶'nobase'
|          ∧
      'broken.vwx'⎕NCOPY'one.vwx'
      t←'broken.vwx'⎕NTIE 0 ⋄ (8⍴127)⎕NREPLACE t 4096 83 ⋄ ⎕NUNTIE t
      8666⌶'broken'
NONCE ERROR: External workspace unusable
|      8666⌶'broken'
|          ∧
      t←'one.vwx'⎕NTIE 0 ⋄ x←⎕NREAD t 83 5000 0 ⋄ ⎕NUNTIE t
      t←'cut.vwx'⎕NCREATE 0 ⋄ x ⎕NAPPEND t ⋄ ⎕NUNTIE t
      8666⌶'cut'
DOMAIN ERROR: External workspace failed to map
|      8666⌶'cut'
|          ∧
      8659⌶⍬
      ⎕NL 2 3 9
t
x
      ⍝ a new request whose file cannot be opened or is unusable fails
      ⍝ before anything of the old mapping goes: it stays mapped and the
      ⍝ names that depend on it alone keep their values
      8666⌶'one'
      d←a b ⋄ q←,⊂nest
      try←{0::⎕DMX.(EM,': ',Message) ⋄ 8666⌶⍵}
      ↑try¨'nosuch' 'short' 'bad' 'nobase' 'cut' 'broken' ('two.ext' 'broken') ('two.ext' 'nosuch') ('two.ext' 'cut') ('two.ext' 'one' 'two.ext') ('two.ext' (⊂1 2))
DOMAIN ERROR: Right argument should be a vector of file names     
LENGTH ERROR: External workspace unusable                         
NONCE ERROR: External workspace unusable                          
INDEX ERROR: External workspace failed to load: unsuitable address
DOMAIN ERROR: External workspace failed to map                    
NONCE ERROR: External workspace unusable                          
NONCE ERROR: External workspace unusable                          
DOMAIN ERROR: Right argument should be a vector of file names     
DOMAIN ERROR: External workspace failed to map                    
INDEX ERROR: External workspace failed to load: unsuitable address
RANK ERROR: Filename should be a vector                           
      8659⌶⍬
1  one.vwx 
      d q (f 1)
  1 2 3 4 5  text     1 2 3  ab   1 2     2 3 4 5 6 
      8666⌶⎕NULL
      )ERASE d q try
      ⍝ nothing is saved while one is mapped, whether or not a name refers into it; a load or ⎕CLEAR unmaps it
      )CLEAR
clear ws
      z←'saved'
      )SAVE plain
plain.vws saved TIME
      8666⌶'one'
      )SAVE plain
Cannot perform operation with external workspace.
      ⍬(8666⌶)'one' ⋄ ⎕EX 2 1⍴'hn'
      ⎕NL 2 3 9
z
      )SAVE plain
Cannot perform operation with external workspace.
      )SAVE -onlyse plainse
Cannot perform operation with external workspace.
      )SAVE -andse plain
Cannot perform operation with external workspace.
      )CONTINUE
Cannot perform operation with external workspace.
 From
      ⎕SAVE 'plain'
DOMAIN ERROR: An external workspace is present
|      ⎕SAVE'plain'
|      ∧
      0 ⎕SAVE 'plain'
DOMAIN ERROR: An external workspace is present
|      0 ⎕SAVE'plain'
|        ∧
      ⎕NEXISTS 'plainse.vws' 'CONTINUE.vws'
0 0
      )LOAD plain
DIR/plain.vws saved TIME
      ⍴8659⌶⍬
0 2
      z
saved
      8666⌶'one'
      ⍴8659⌶⍬
1 2
      ⎕CLEAR
      ⍴8659⌶⍬
0 2
      ⎕NL 2 3 9
      ⍝ a file whose heap would enclose a mapped one
      'enclose.vwx'⎕NCOPY'one.vwx'
      t←'enclose.vwx'⎕NTIE 0 ⋄ (0 16 ¯16 ¯1 ¯1 0 0 0 0 0 0 1 0 0 0 0)⎕NREPLACE t 8 83 ⋄ ⎕NUNTIE t
      8666⌶'one' 'enclose'
INDEX ERROR: External workspace failed to load: unsuitable address
|      8666⌶'one' 'enclose'
|          ∧
      )CLEAR
clear ws
      ⍝ a new mapping keeps the values of a suspended call's locals
      8666⌶'one'
      ⎕FX 'r←loc x' 'r←x' 'r←r,x'
loc
      1 ⎕STOP 'loc'
      loc a

loc[1]
      8666⌶'one'
      →⎕LC
1 2 3 4 5 1 2 3 4 5
      →
      ⍝ a value two names share, its count cut to those two names: unusable
      )CLEAR
clear ws
      a←0.25 0.5 0.75 ⋄ b←a
      8667⌶1 'shared'
      )CLEAR
clear ws
      t←'shared.vwx'⎕NTIE 0 ⋄ w←⎕NREAD t 323(⌊(⎕NSIZE t)÷4)0
      j←⊃{⍵/⍨0=2|⍵}⍸(w=1070596096)∧¯1⌽w=0
      w[j-9 8]
¯7 ¯1
      w[j-7 6]
4 0
      (2 0)⎕NREPLACE t(4×j-8)323 ⋄ ⎕NUNTIE t
      8666⌶'shared'
NONCE ERROR: External workspace unusable
|      8666⌶'shared'
|          ∧
      ⎕NL 2 3 9
j
t
w
      ⍝ the registers' native words a file holds are the writer's: never read
      'regs.vwx'⎕NCOPY'one.vwx'
      t←'regs.vwx'⎕NTIE 0 ⋄ (4⍴1094795585)∘⎕NREPLACE¨(t 72 323)(t 96 323) ⋄ ⎕NUNTIE t
      8666⌶'regs'
      ⍴a
5
