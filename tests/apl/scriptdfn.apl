#! -script
#< f←{
#<   a←⍵+1
#< 
#<   a×2
#< }
#< f 2
6
#< g←{⍺⍺ ⍵
#< }
#< -g 3
¯3
#< k←{⍵>2:'big'
#<    ⍵=2:{
#<       'two'
#<    }⍵
#<    'small'}
#< (k 1)(k 2)(k 3)
 small  two  big 
#< 1+2
3
#< ⎕CR 'f'
{        
    a←⍵+1
|         
    a×2  
}        
#< h←{
#<   ⍵+y
#< }
#< h 1
VALUE ERROR: Undefined name: y
h←{⍵+y}
     ∧
#exit 2
