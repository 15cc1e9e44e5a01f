#! -q WSPATH=nowhere;two/
#in a fresh directory
      ⍝ a name with a folder in it is tried as given, never searched
      {}2 ⎕MKDIR 'two'
      v←'two'
      )SAVE two/x
two/x.vws saved TIME
      v←'here'
      )SAVE w
w.vws saved TIME
      )CLEAR
clear ws
      )LOAD ./w
DIR/w.vws saved TIME
      v
here
      )LOAD ./x
ws not found
      ⍝ a name the file system refuses (longer than a folder entry may be) is a file that cannot be made
      )SAVE ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
Can't save - file could not be created.
