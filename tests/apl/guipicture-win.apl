#! -q
      ⍝ A Bitmap named alone is centred: Picture reads back the name and style 3
      'bm'⎕WC'Bitmap'('CBits'(2 2⍴255))
      'F'⎕WC'Form'('Picture' 'bm')
      'F'⎕WG'Picture'
 bm  3
      ⍝ a style beyond 3 is refused and the picture stays as it was
      'F'⎕WS'Picture'('bm' 4)
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'F'⎕WS'Picture'('bm' 4)
|         ∧
      'F'⎕WG'Picture'
 bm  3
      'F'⎕WS'Picture'('bm' 1)
      'F'⎕WG'Picture'
 bm  1
      ⍝ Bitmap sets the same picture; an empty one takes it away
      'F'⎕WS'Bitmap'('bm' 0)
      'F'⎕WG'Picture'
 bm  0
      'F'⎕WS'Bitmap' ''
      ⍴'F'⎕WG'Picture'
0
      'F'⎕WC'Form'('Picture'('' 1))
      ⍴'F'⎕WG'Picture'
0
      ⍝ a reference is kept as it is
      'F'⎕WS'Picture'(bm 2)
      (1⊃'F'⎕WG'Picture')≡bm
1
      ⍝ BtnPix: up to three pictures by button state, the missing ones the first
      'F.B'⎕WC'Button'('BtnPix'('bm' 'dn'))
      'F.B'⎕WG'BtnPix'
 bm  dn  bm 
      'F.B'⎕WS'BtnPix'('aa' 'bb' 'cc' 'dd')
LENGTH ERROR: There was an error processing the property at position 0 of the right argument
|      'F.B'⎕WS'BtnPix'('aa' 'bb' 'cc' 'dd')
|           ∧
      'F.B'⎕WS'BtnPix'(2 2⍴'ab')
RANK ERROR: There was an error processing the property at position 0 of the right argument
|      'F.B'⎕WS'BtnPix'(2 2⍴'ab')
|           ∧
      'F.B'⎕WS'BtnPix'('aa' 5)
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'F.B'⎕WS'BtnPix'('aa' 5)
|           ∧
      'F.B'⎕WG'BtnPix'
 bm  dn  bm 
      'F.B'⎕WS'BtnPix' 'dn'
      'F.B'⎕WG'BtnPix'
 dn  dn  dn 
      'F.B'⎕WS'BtnPix' ''
      ≢¨'F.B'⎕WG'BtnPix'
0 0 0
