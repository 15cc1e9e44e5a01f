#! -q
      ⍝ Forms and controls are real windows: made, found and expunged as objects
      'F'⎕WC'Form' 'Caption' ('Posn' 10 20)
      ⎕NC'F'
9
      'F.B'⎕WC'Button' ('Caption' 'OK')
      'F.E'⎕WC'Edit' ('Justify' 'Right')
      ⎕WN'F'
 F.B  F.E 
      'F'⎕WG'Caption' 'Posn'
 Caption  10 20 
      'F'⎕WG'BCol'
0
      'F'⎕WS'BCol' (255 0 0)
      'F'⎕WG'BCol'
255 0 0
      'F'⎕WS'BCol' ⍬
      ⍴'F'⎕WG'BCol'
0
      'F'⎕WS'BCol' (0 0 256)
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'F'⎕WS'BCol'(0 0 256)
|         ∧
      ⎕EX'F'
      ⎕WN'#'

      ⎕NC'F'
0
      ⍝ A Timer keeps its interval in milliseconds; a negative one is refused
      'T'⎕WC'Timer' ('Interval' 250)
      'T'⎕WG'Interval'
250
      'T'⎕WC'Timer' ('Interval' ¯1)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'Timer'('Interval' ¯1)
|         ∧
      ⍝ Default moves from one Push button to another; a Check box never has it
      'F'⎕WC'Form'
      'F.B1'⎕WC'Button' ('Default' 1)
      'F.B2'⎕WC'Button'
      'F.C'⎕WC'Button' ('Style' 'Check')
      'F.B2'⎕WS'Default' 1
      'F.C'⎕WS'Default' 1
      'F.B1' 'F.B2' 'F.C'⎕WG¨⊂'Default'
0 1 0
      ⍝ Attach: four words, each None, Top, Bottom, Left or Right
      en←{0::⎕EN ⋄ 0⊣'F.A'⎕WC'Button'⍵}
      en¨('Attach' 'None' 'Top' 'Bottom' 'Right')('Attach' 'Bottom' 'Right')('Attach'(2 2⍴⊂'Top'))('Attach' 'Up' 'Left' 'Down' 'Right')
0 5 4 11
      ⍝ read back by edge: the left edge given as Top follows the near edge, Left
      'F.A'⎕WG'Attach'
 None  Left  Bottom  Right 
      ⍝ Lists and combo boxes keep their items; a drop-down combo box holds its rows, at most 10 unless told
      ⎕EX'F'
      'F'⎕WC'Form'
      'F.L'⎕WC'List'('Items' ('one' 'two'))('SortItems' 1)
      'F.L'⎕WG'Items'
 one  two 
      'F.L'⎕WS'Items' (3 2⍴'abcdef')
      'F.L'⎕WG'Items'
ab
cd
ef
      'F.C'⎕WC'Combo'('Items' (25⍴⊂'item'))
      'F.D'⎕WC'Combo'('Items' (25⍴⊂'item'))('Rows' 3)
      'F.C' 'F.D'⎕WG¨⊂'Rows'
10 3
      ⍝ Rows: a count up to 32767; Items: text
      combo←{0::⎕EN ⋄ 0⊣'F.E'⎕WC'Combo'⍵}
      combo¨('Rows' ¯1)('Rows' 40000)('Rows' 'x')('Items' 1 2)
11 10 11 11
      ⍝ Align names an edge of the container or a corner
      'F.S'⎕WC'Scroll'('Align' 'Right')
      'F.S'⎕WG'Align'
Right
      'F.S'⎕WC'Scroll'('Align' 'Middle')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'F.S'⎕WC'Scroll'('Align' 'Middle')
|           ∧
      ⍝ the bars, the Static, the Group, the track and progress bars are windows too
      'F.SB'⎕WC'StatusBar'
      'F.T'⎕WC'TrackBar'('TickAlign' 'Both')
      'F.P'⎕WC'ProgressBar'
      'F.G'⎕WC'Group'('Caption' 'Things')
      'F.X'⎕WC'Static'('Style' 'BlackFrame')
      ⎕WN'F'
 F.L  F.C  F.D  F.S  F.SB  F.T  F.P  F.G  F.X 
      ⍝ a thumb stays inside its limits
      'F.S'⎕WC'Scroll'('Range' 100)('Thumb' 40)
      'F.S'⎕WS'Thumb' 500
      'F.S'⎕WG'Thumb' 'Range'
100 100
      'F.S'⎕WS'Range' 30
      'F.S'⎕WG'Thumb' 'Range'
30 30
      'F.T'⎕WC'TrackBar'('Limits' 10 20)('Thumb' 5)
      'F.T'⎕WG'Thumb' 'Limits'
10  10 20 
      'F.T'⎕WS'Limits' 30 20
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'F.T'⎕WS'Limits' 30 20
|           ∧
      ⍝ AlphaBlend and MaskCol of a Form: 256 and 0 until set
      'G'⎕WC'Form'('AlphaBlend' 200)
      'G'⎕WG'AlphaBlend' 'MaskCol'
200 0
      'G'⎕WS'MaskCol' (255 0 255)
      'G'⎕WG'AlphaBlend' 'MaskCol'
200  255 0 255 
      'G'⎕WS'AlphaBlend' 300
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'G'⎕WS'AlphaBlend' 300
|         ∧
      'H'⎕WC'Form'
      'H'⎕WG'AlphaBlend' 'MaskCol'
256 0
      ⍝ a Form that was never minimised has no icon position
      'H'⎕WG'IconPosn'
¯1 ¯1
      'H.S'⎕WC'SubForm'
      'H.S'⎕WG'IconPosn'
¯1 ¯1
      ⍝ a RichEdit's paragraph: alignment, indents, numbering and at most 32 tab stops
      'H.R'⎕WC'RichEdit'('ParaFormat' ('Centre' 100 0 100))
      'H.R'⎕WS'ParaFormat' ('Left' ⍬ ⍬ ⍬ ⍬ (⍳33))
LIMIT ERROR: There was an error processing the property at position 0 of the right argument
|      'H.R'⎕WS'ParaFormat'('Left'⍬ ⍬ ⍬ ⍬(⍳33))
|           ∧
      'H.R'⎕WS'ParaFormat' ('Left' ⍬ ⍬ ⍬ ⍬ (⍳32))
      'H.R'⎕WS'ParaFormat' ('Top' 1)
DOMAIN ERROR: There was an error processing the property at position 0 of the right argument
|      'H.R'⎕WS'ParaFormat'('Top' 1)
|           ∧
      ⍝ The common controls keep their switches; a tree's lines are none, between items or to the root
      'K'⎕WC'Form'
      'K.T'⎕WC'TreeView' ('HasLines' 2) ('HasButtons' 1)
      'K.T'⎕WG'HasLines' 'HasButtons'
2 1
      'K.T'⎕WC'TreeView' ('HasLines' 3)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'K.T'⎕WC'TreeView'('HasLines' 3)
|           ∧
      'K.L'⎕WC'ListView' ('Header' 0)
      'K.L'⎕WG'Header' 'AutoArrange' 'Wrap'
0 1 1
      'K.B'⎕WC'Button' ('Cancel' 1)
      'K.C'⎕WC'Button' ('Cancel' 1)
      'K.B' 'K.C'⎕WG¨⊂'Cancel'
0 1
      'K'⎕WS'OnTop' 1
      'K'⎕WG'OnTop'
1
      ⎕EX'K'
