#! -q --trace A=1 B=two
      ⍝ 2200: the command line: the interpreter's own items, the program first, then the settings
      c←2200⌶⍬
      ⍴c
2
      ∨/'quorel'⍷⊃⊃c
1
      3↑1↓⊃c
 -C  -q  --trace 
      2⊃c
 A=1  B=two 
      ⍝ 3600: ⎕WSID in 4-byte characters, a known extension left off
      3600⌶⍬
CLEAR WS
      181⌶3600⌶⍬
320
      ⎕WSID←'abc.vws' ⋄ 3600⌶⍬
abc
      ⎕WSID←'abc.txt' ⋄ 3600⌶⍬
abc.txt
      181⌶3600⌶⍬
320
      ⍝ 3601 and 3602: the extensions of workspaces and component files, ⍺ replacing them
      3601⌶0
 .vws   
      181⌶¨3601⌶0
320 320
      ⍴¨3601⌶0
 4  0 
      3602⌶0
 .vcf   
      old←('.foo' '.bar')(3601⌶)0
      old≡3601⌶0
0
      3601⌶0
 .foo  .bar 
      ⎕WSID←'abc.bar' ⋄ ⎕WSID
abc
      x←old(3601⌶)0
      3601⌶0
 .vws   
      (,⊂'.cf')(3602⌶)0
 .vcf   
      3602⌶0
 .cf 
      ⍝ ⍵ must be the scalar 0; ⍺ a vector of extensions
      3601⌶,0
RANK ERROR: Invalid right argument
|      3601⌶,0
|          ∧
      3602⌶1
DOMAIN ERROR: Invalid right argument
|      3602⌶1
|          ∧
      3601⌶'0'
DOMAIN ERROR: Invalid right argument
|      3601⌶'0'
|          ∧
      3601⌶⍬
RANK ERROR: Invalid right argument
|      3601⌶⍬
|          ∧
      1(3601⌶)0
RANK ERROR
|      1(3601⌶)0
|       ∧
      3601⌶0
 .vws   
