#! -q QUORELHELPDIR=/help ExternalHelpURL=https://find.example/?q=%s&at=100%&again=%s UserCommands\box\Help=box.chm UserCommands\tree\Help=/docs/tree.htm
      ⍝ a folder without a separator gets one before the file
      911⌶'⍴'
/help\quorel.chm::/Language/Symbols/Rho.htm
      ⍝ an unknown word goes to the external address: the word percent-encoded
      ⍝ for the first %s only, every other % as it stands
      911⌶'zzzq'
https://find.example/?q=zzzq&at=100%&again=%s
      911⌶'Fo o&x'
https://find.example/?q=Fo%20o%26x&at=100%&again=%s
      911⌶'x⍴'
https://find.example/?q=x%E2%8D%B4&at=100%&again=%s
      ⍝ a word that does not begin with a letter goes nowhere
      911⌶'1zz'

      ⍝ user commands: a bare name is in the help folder, a path stands as it is
      911⌶']box'
/help\box.chm
      911⌶']tree'
/docs/tree.htm
      911⌶']other'

