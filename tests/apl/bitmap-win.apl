#! -q
#in a fresh directory
      ⍝ Bits 2 3⍴0 1 0 1 1 0 with a two-row CMap: a 1-bit image, Bits read back boolean (⎕DR 11)
      'bm'⎕WC'Bitmap'('Bits'(2 3⍴0 1 0 1 1 0))('CMap'(2 3⍴255 0 0 0 0 255))
      bm.Bits
0 1 0
1 1 0
      ⎕DR bm.Bits
11
      bm.CMap
255 0   0
  0 0 255
      ⍝ the colours of the pixels: red blue red over blue blue red
      bm.CBits
16711680 255 16711680
     255 255 16711680
      ⍝ indexes up to 15 with a CMap of 3 rows: a 16-entry table, 13 entries black
      'b4'⎕WC'Bitmap'('Bits'(1 3⍴0 1 15))('CMap'(3 3⍴10 20 30 40 50 60 70 80 90))
      ⍴b4.CMap
16 3
      3↑b4.CMap
10 20 30
40 50 60
70 80 90
      ∧/0=,3↓b4.CMap
1
      b4.Bits
0 1 15
      ⍝ CBits: the byte above the colour is 255 - alpha; it reads back the same
      'c'⎕WC'Bitmap'('CBits'(1 2⍴255 ¯1))
      c.CBits
255 4294967295
      ⍝ neither arrays nor a File: nothing to make it from
      'n'⎕WC'Bitmap'
FILE ERROR 2 No such file or directory: The object could not be created
|      'n'⎕WC'Bitmap'
|         ∧
      ⎕NC'n'
0
      'f'⎕WC'Bitmap'('File' 'nosuchfile')
FILE ERROR 2 No such file or directory: The object could not be created
|      'f'⎕WC'Bitmap'('File' 'nosuchfile')
|         ∧
      ⍝ a resource of a library, or of the program's own (an empty library name)
      'f'⎕WC'Bitmap'('File'('hdibnolib' 3))
FILE ERROR 2 No such file or directory: The object could not be created ("File not found.")
|      'f'⎕WC'Bitmap'('File'('hdibnolib' 3))
|         ∧
      'f'⎕WC'Bitmap'('File'('' 'NO_SUCH_BITMAP'))
DOMAIN ERROR: The object could not be created
|      'f'⎕WC'Bitmap'('File'('' 'NO_SUCH_BITMAP'))
|         ∧
      ⍝ new Bits rebuild the image in the colours it has; a new CMap alone recolours it
      'bm'⎕WS'Bits'(2 2⍴1 0 0 1)
      bm.CBits
     255 16711680
16711680      255
      'bm'⎕WS'CMap'(2 3⍴0 255 0 255 255 255)
      bm.CBits
16777215    65280
   65280 16777215
      bm.Bits
1 0
0 1
      'bm'⎕WS'CMap'(2 3⍴0 0 0 255 255 255)
      ⍝ File 'hdibpic' names hdibpic.BMP: FileWrite, then a new Bitmap and FileRead give the same pixels
      'bm'⎕WS'File' 'hdibpic'
      2 ⎕NQ'bm' 'FileWrite'
      ⎕NEXISTS'hdibpic.BMP'
1
      'r'⎕WC'Bitmap'('File' 'hdibpic')
      r.CBits≡bm.CBits
1
      'bm'⎕WS'CBits'(2 2⍴0)
      2 ⎕NQ'bm' 'FileRead'
      bm.CBits≡r.CBits
1
      ⍝ only .BMP files are written
      'bm'⎕WS'File' 'x.png'
      2 ⎕NQ'bm' 'FileWrite'
DOMAIN ERROR: This object cannot be saved to this type of file
|      2 ⎕NQ'bm' 'FileWrite'
|        ∧
      ⍝ 2032⌶: a Bitmap from the bytes of an image file, a simple vector of 8-bit integers
      2032⌶'abc'
DOMAIN ERROR
|      2032⌶'abc'
|          ∧
      2032⌶1 2⍴1 2
DOMAIN ERROR
|      2032⌶1 2⍴1 2
|          ∧
      2032⌶¯1 0 1 2
LIMIT ERROR: The object could not be created
|      2032⌶¯1 0 1 2
|          ∧
      t←'hdibpic.BMP'⎕NTIE 0 ⋄ bytes←⎕NREAD t 83(⎕NSIZE t)0 ⋄ ⎕NUNTIE t
      z←2032⌶bytes
      z.CBits≡r.CBits
1
      z.Type
Bitmap
      ⍝ a cut .BMP file is refused before anything is read from it
      2032⌶60↑bytes
LIMIT ERROR: The object could not be created
|      2032⌶60↑bytes
|          ∧
      ⍝ an image deeper than 8 bits has no Bits or CMap: empty matrices
      ⍴c.Bits
0 0
      ⍴c.CMap
0 0
      ⍝ after a save and a load a Bitmap with a File is made again from it
      ⎕EX'bm' 'c' 'b4' 'z'
      )SAVE bmws
bmws.vws saved TIME
      )LOAD bmws
DIR/bmws.vws saved TIME
      r.CBits≡2 2⍴16777215 0 0 16777215
1
      r.Type
Bitmap
      ⍝ KeepBits keeps the arrays in step with the image: a 4-bit file read with it on has Bits 0-15 and a 16-row CMap
      'w4'⎕WC'Bitmap'('Bits'(2 3⍴0 5 15 1 2 3))('CMap'(16 3⍴⍳48))
      'w4'⎕WS'File' 'four' ⋄ 2 ⎕NQ'w4' 'FileWrite'
      'l'⎕WC'Bitmap'('File' 'four')
      l.KeepBits
0
      'l'⎕WS'KeepBits' 1
      l.Bits
0 5 15
1 2  3
      ⍴l.CMap
16 3
      ⍝ with it on a new Bits keeps the colour map it has
      'l'⎕WS'Bits'(1 2⍴15 0)
      l.CBits≡1 2⍴256⊥⍉l.CMap[16 1;]
1
      ⍝ a Bitmap made from CBits keeps them; it has no Bits
      'k'⎕WC'Bitmap'('CBits'(1 2⍴255 0))('KeepBits' 1)
      k.KeepBits
1
      k.CBits
255 0
      ⍴k.Bits
0 0
      ⍝ Size is the image's; a new one resizes it at its own depth, and a later rebuild from Bits keeps that depth
      l.Size
1 2
      'l'⎕WS'Size'(4 6)
      l.Size
4 6
      ⍴l.Bits
4 6
      ⍴l.CMap
16 3
      'l'⎕WS'Bits'(1 1⍴3)
      ⍴l.CMap
16 3
