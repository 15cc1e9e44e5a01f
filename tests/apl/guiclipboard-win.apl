#! -q
      ⍝ The Clipboard's properties are views of the Windows clipboard
      'C'⎕WC'Clipboard'
      C.Text←3 3⍴'abcdefghi'
      ('abc' 'def' 'ghi')≡C.Text
1
      C.Text←'one line'
      C.Text
one line
      C.Formats
 Text 
      C.RTFText←'0123456789'
      ⍴C.RTFText
10
      ⍴C.Bits
0 0
      ⍝ a bitmap on the clipboard is not read back as a Bitmap object
      'C'⎕WG'Bitmap'
DOMAIN ERROR: Invalid property name: Bitmap
|      'C'⎕WG'Bitmap'
|         ∧
      ⍝ no array is offered
      C.Array
DOMAIN ERROR
|      C.Array
|        ∧
      C.Array←(1 2 3)'abc'
      C.Formats
 Array 
      C.Array≡(1 2 3)'abc'
1
