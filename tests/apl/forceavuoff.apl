#! -q FORCE_AVU3=-1
#in a fresh directory
      )SAVE plain
plain.vws saved TIME
      )LOAD plain
DIR/plain.vws saved TIME
      ⎕AVU[4]
13
