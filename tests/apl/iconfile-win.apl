#! -q
#in a fresh directory
      ⍝ an Icon written from its arrays loads again from its file, ".ICO" taken for granted
      'a'⎕WC'Icon'('Bits'(32 32⍴0 1 1))('CMap'(2 3⍴0 0 0 255 255 255))
      a.File←'pic' ⋄ 2⎕NQ'a' 'FileWrite'
      ⍝ Style "Large" (the default) extracts the large icon, "Small" the small one; a Size loads at that size
      'b'⎕WC'Icon'('File' 'pic')('Style' 'Large')
      ⍴b.Mask
32 32
      (a.CMap[1+a.Bits;])≡b.CMap[1+b.Bits;]
1
      (32 32⍴0)≡b.Mask
1
      'c'⎕WC'Icon'('File' 'pic')('Size' 24 20)
      ⍴c.Mask
24 20
      c.Size
24 20
      'c'⎕WC'Icon'('File' 'pic')
      ⍴c.Mask
32 32
      ⍝ without a Size it loads at its own size and reads 0 0, "not given"
      c.Size
0 0
      'c'⎕WC'Icon'('File' 'pic')('Style' 'Small')
      ⍴c.Mask
16 16
      ⍝ a file that is not there, one that holds no icon, a resource of a file that is no library
      'd'⎕WC'Icon'('File' 'nosuch')
FILE ERROR 2 No such file or directory: The object could not be created ("File not found.")
|      'd'⎕WC'Icon'('File' 'nosuch')
|         ∧
      ⎕NC'd'
0
      'x'⎕WC'Bitmap'('CBits'(4 4⍴255)) ⋄ x.File←'plain' ⋄ 2⎕NQ'x' 'FileWrite'
      'd'⎕WC'Icon'('File' 'plain.bmp')
DOMAIN ERROR: The object could not be created
|      'd'⎕WC'Icon'('File' 'plain.bmp')
|         ∧
      'd'⎕WC'Icon'('File'('pic.ico' 'ICON1'))
DOMAIN ERROR: The object could not be created
|      'd'⎕WC'Icon'('File'('pic.ico' 'ICON1'))
|         ∧
      'd'⎕WC'Icon'('File'('nosuchlib' 3))
FILE ERROR 2 No such file or directory: The object could not be created ("File not found.")
|      'd'⎕WC'Icon'('File'('nosuchlib' 3))
|         ∧
      ⍝ a library's numbered icon, and the program's own icon by name
      'd'⎕WC'Icon'('File'('shell32' 3))('Style' 'Large')
      ⍴d.Mask
32 32
      'd'⎕WC'Icon'('File'('' 'NO_SUCH_ICON'))
DOMAIN ERROR: The object could not be created
|      'd'⎕WC'Icon'('File'('' 'NO_SUCH_ICON'))
|         ∧
      ⍝ an image file GDI+ reads, at its own size or at the Size given
      'bm'⎕WC'Bitmap'('CBits'(3 5⍴255 65280 16711680))
      'p.png'⎕NCREATE ¯1 ⋄ (2⎕NQ'bm' 'MakePNG')⎕NAPPEND ¯1 83 ⋄ ⎕NUNTIE ¯1
      'g'⎕WC'Icon'('File' 'p.png')
      ⍴g.CBits
3 5
      (256|g.CBits)≡256|bm.CBits
1
      'g'⎕WC'Icon'('File' 'p.png')('Size' 6 10)
      ⍴g.CBits
6 10
      ⍝ FileRead puts the File's image in place of the arrays'
      'a'⎕WS'File' 'p.png' ⋄ 2⎕NQ'a' 'FileRead'
      ⍴a.CBits
3 5
      a.File←'nosuch' ⋄ 2⎕NQ'a' 'FileRead'
FILE ERROR 2 No such file or directory: The object could not be created
|      a.File←'nosuch' ⋄ 2 ⎕NQ'a' 'FileRead'
|                          ∧
      ⍴a.CBits
3 5
      ⍝ a Cursor's file keeps its hot spot and its AND mask
      'k'⎕WC'Cursor'('Bits'(32 32⍴0 1))('CMap'(2 3⍴0 0 0 255 255 255))('Mask'(32 32⍴1 0 0 0))('HotSpot' 3 5)
      k.File←'arrow' ⋄ 2⎕NQ'k' 'FileWrite'
      'm'⎕WC'Cursor'('File' 'arrow')
      m.HotSpot
3 5
      (32 32⍴1 0 0 0)≡m.Mask
1
      'm'⎕WC'Cursor'('File' 'nosuch')
FILE ERROR 2 No such file or directory: The object could not be created ("File not found.")
|      'm'⎕WC'Cursor'('File' 'nosuch')
|         ∧
      ⍝ a program's cursors are not loaded, and no error is given: no image, a Mask of zeros
      'e'⎕WC'Cursor'('File' 'prog.exe')
      (32 32⍴0)≡e.Mask
1
      'e'⎕WC'Cursor'('File'('user32' 32512))
      ⍴e.Mask
32 32
      'e'⎕WC'Cursor'('File'('nosuchlib' 1))
FILE ERROR 2 No such file or directory: The object could not be created ("File not found.")
|      'e'⎕WC'Cursor'('File'('nosuchlib' 1))
|         ∧
      ⍝ an Icon from a file in an ImageList is one of its images
      'L'⎕WC'ImageList'('Size' 16 16) ⋄ 'L.i'⎕WC'Icon'('File' 'pic') ⋄ 'L.j'⎕WC'Cursor'('File' 'arrow')
      L.ImageCount
2
