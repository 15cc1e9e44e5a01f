#! -q
      ⍝ Icons, cursors, metafiles and image lists are the system's own: none can be made where there are no windows
      {0::⎕EN ⋄ ⍵⎕WC⊂⍵}¨'Icon' 'Cursor' 'Metafile' 'ImageList'
10 10 10 10
      'L'⎕WC'ImageList' ('Masked' 1)
LIMIT ERROR: The object could not be created
|      'L'⎕WC'ImageList'('Masked' 1)
|         ∧
      ⎕NC'L'
0
      ⍝ TCPSendPicture sends only a Bitmap's picture: anything else is refused before the format is read
      'S'⎕WC'TCPSocket' ('LocalAddr' '127.0.0.1')
      2⎕NQ'S' 'TCPSendPicture' 'S' 'JPG'
DOMAIN ERROR
|      2 ⎕NQ'S' 'TCPSendPicture' 'S' 'JPG'
|        ∧
      2⎕NQ'S' 'TCPSendPicture' 'nothing'
DOMAIN ERROR
|      2 ⎕NQ'S' 'TCPSendPicture' 'nothing'
|        ∧
      ⍝ made from arrays they are not made either, but their values are checked first
      {0::⎕EN ⋄ 'I'⎕WC ⍵}¨('Icon' ('CBits' (2 2⍴0)) ('Mask' (2 2⍴0)))('Cursor' ('Bits' (2 2⍴0)) ('HotSpot' 1 1))
10 10
      'C'⎕WC'Cursor' ('Bits' (2 2⍴0)) ('HotSpot' 1)
LENGTH ERROR: There was an error processing the property at position 2 of the right argument
|      'C'⎕WC'Cursor'('Bits'(2 2⍴0))('HotSpot' 1)
|         ∧
      'C'⎕WC'Cursor' ('Bits' (2 2⍴0)) ('HotSpot' ¯1 0)
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'C'⎕WC'Cursor'('Bits'(2 2⍴0))('HotSpot' ¯1 0)
|         ∧
      'I'⎕WC'Icon' ('Mask' (2 2 2⍴0))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'I'⎕WC'Icon'('Mask'(2 2 2⍴0))
|         ∧
