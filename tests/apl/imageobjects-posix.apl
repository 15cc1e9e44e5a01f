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
