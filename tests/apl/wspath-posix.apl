#! -q WSPATH=nowhere;one;two/
#in a fresh directory
      ⍝ a workspace name without a folder is looked for in each folder of WSPATH in turn, the first that has it wins;
      ⍝ the folder (a separator at its end dropped) and the name are joined by /
      {}2 ⎕MKDIR 'one' ⋄ {}2 ⎕MKDIR 'two'
      v←'two'
      )SAVE two/w
two/w.vws saved TIME
      v←'one'
      )SAVE one/w
one/w.vws saved TIME
      v←'here'
      )SAVE w
w.vws saved TIME
      )CLEAR
clear ws
      )LOAD w
DIR/one/w.vws saved TIME
      v
one
      ⍝ found in a later folder when the earlier ones lack it
      v←'only two'
      )SAVE two/x
two/x.vws saved TIME
      )LOAD x
DIR/two/x.vws saved TIME
      v
only two
      ⍝ a name with a folder in it is tried as given, although the search would find another
      )LOAD two/w
DIR/two/w.vws saved TIME
      v
two
