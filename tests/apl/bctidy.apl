#! -q
      ⍝ the code after →0 is never reached and goes, and so does the jump to the exit that follows it
      ⎕FX 'r←dead x' 'r←1' '→0' 'r←2'
dead
      ⍴2(400⌶)'dead'
0 4
      4(400⌶)'dead'
Dump of bytecode for dead:                          
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000201 // 2 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E46 mov slot[0], Rarg                  
  0005: 00007165 cpy Rslt, lst[3]                   
  0006: 00002F66 cpy slot[1], Rslt                  
  0007: 00000003 ret                                
      dead 0
1
      ⍝ a condition that jumps over a jump becomes the opposite condition: :Leave inside :If
      ⎕FX 'r←lp x' 'r←0' ':While x>0' ':If x=3' ':Leave' ':EndIf' 'r←r+x' 'x←x-1' ':EndWhile'
lp
      ⍴2(400⌶)'lp'
0 4
      4(400⌶)'lp'
Dump of bytecode for lp:                            
  0000: 00000013 // version 19                      
  0001: 00000000 // localised system variables: none
  0002: 00000201 // 2 slots                         
  0003: 00000002 // 0 uslots                        
  0004: 00000E46 mov slot[0], Rarg                  
  0005: 00007165 cpy Rslt, lst[3]                   
  0006: 00002E66 mov slot[1], Rslt                  
  0007: 00000F25 cpy Larg, slot[0]                  
  0008: 00007145 cpy Rarg, lst[3]                   
  0009: 00001724 eval 0x17 // >                     
  000A: 00004D11 tokoff 004D                        
  000B: 00006045 mov Rarg, Rslt                     
  000C: 00001E0E jumpfalse 001E                     
  000D: 00000F25 cpy Larg, slot[0]                  
  000E: 00009145 cpy Rarg, lst[4]                   
  000F: 00001524 eval 0x15 // =                     
  0010: 00005711 tokoff 0057                        
  0011: 00006045 mov Rarg, Rslt                     
  0012: 00001E0F jumptrue 001E                      
  0013: 00002F25 cpy Larg, slot[1]                  
  0014: 00000F45 cpy Rarg, slot[0]                  
  0015: 00000224 eval 0x02 // +                     
  0016: 00006A11 tokoff 006A                        
  0017: 00002E66 mov slot[1], Rslt                  
  0018: 00000F25 cpy Larg, slot[0]                  
  0019: 0000B145 cpy Rarg, lst[5]                   
  001A: 00000324 eval 0x03 // -                     
  001B: 00007011 tokoff 0070                        
  001C: 00000E66 mov slot[0], Rslt                  
  001D: 00000714 jump 0007                          
  001E: 00002F65 cpy Rslt, slot[1]                  
  001F: 00000003 ret                                
      (lp 5),(lp 2),lp 0
9 3 0
      3(400⌶)'lp'
0
      (lp 5),(lp 2),lp 0
9 3 0
      ⍝ a jump to the next line, and lines no path reaches
      ⎕FX 'r←nx x' 'r←x' '→3' 'r←r+1' '→0' 'r←r×10' '→5'
nx
      ⍴2(400⌶)'nx'
0 4
      d←4(400⌶)'nx'
      (∨/'×'⍷d),(∨/'jump'⍷d),∨/'+'⍷d
0 0 1
      nx 1
2
      3(400⌶)'nx'
0
      nx 1
2
