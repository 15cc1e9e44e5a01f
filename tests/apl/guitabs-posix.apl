#! -q
      ⍝ Tab sets and their tabs need windows: none is made here, and nothing is left behind
      'F'⎕WC'Form'
LIMIT ERROR: The object could not be created
|      'F'⎕WC'Form'
|         ∧
      {0::⎕EN ⋄ 0⊣⍵⎕WC⊂⍵}¨'TabControl' 'TabBar' 'TabBtn' 'TabButton' 'SubForm'
A Root cannot own a TabControl
A Root cannot own a TabBar
A Root cannot own a TabBtn
A Root cannot own a TabButton
A Root cannot own a SubForm
11 11 11 11 11
      ⎕NC 2 1⍴'FT'
0 0
      ⍝ TabSize is a width and a height (¯1 for tabs as wide as their text), each within ±32767
      'T'⎕WC'TabControl'('TabSize' 1 2 3)
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'TabControl'('TabSize' 1 2 3)
|         ∧
      'T'⎕WC'TabControl'('TabSize' 40000 20)
LIMIT ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'TabControl'('TabSize' 40000 20)
|         ∧
      'T'⎕WC'TabControl'('TabSize' 'ab')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'TabControl'('TabSize' 'ab')
|         ∧
      ⍝ A SubForm's TabObj names its tab by reference or by name
      'S'⎕WC'SubForm'('TabObj' 42)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'S'⎕WC'SubForm'('TabObj' 42)
|         ∧
      'S'⎕WC'SubForm'('TabObj' (2 2⍴'ab'))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'S'⎕WC'SubForm'('TabObj'(2 2⍴'ab'))
|         ∧
      ⍝ A TabControl's switches take their own words
      'T'⎕WC'TabControl'('Align' 'Middle')
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'T'⎕WC'TabControl'('Align' 'Middle')
|         ∧
      'T'⎕WC'TabControl'('Style' 'Buttons')('MultiLine' 1)('FlatSeparators' 1)
A Root cannot own a TabControl
DOMAIN ERROR
|      'T'⎕WC'TabControl'('Style' 'Buttons')('MultiLine' 1)('FlatSeparators' 1)
|         ∧
