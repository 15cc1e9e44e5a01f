#! -q WSPATH=nowhere;ap1;ap2/;;ap3
#in a fresh directory
      ⍝ An auxiliary processor's program is looked for as a workspace is: in each folder of WSPATH (";" between
      ⍝ them), as a file of the name given or, when it has no extension, of that name with .exe; a folder is
      ⍝ passed over.  APPROC names a processor that announces no functions when its start text is "none".
      {}⎕SH 'mkdir ap1\apnone.exe ap2 ap3 && copy "%APPROC%" ap2\apnone.exe && copy "%APPROC%" ap3\apboth.exe'
      (⊂'not a program')⎕NPUT 'ap1/apboth.exe'
      0<'apnone' ⎕SH 'none'
1
      0<'apnone.exe' ⎕SH 'none'
1
      ⍝ The first file of the name is taken, even one that is no program: its start fails with the
      ⍝ system's code for it (a Windows code, 193: not a program).
      {0::⎕DMX.(EM Message),⎕DMX.OSError[1 2] ⋄ 'apboth' ⎕SH ⍵}'none'
 DOMAIN ERROR  The program could not be created  1 193
      ⍝ Nothing of that name: FILE ERROR from the system's last refusal.
      'apmissing' ⎕SH ''
FILE ERROR 2 No such file or directory
|      'apmissing'⎕SH''
|                 ∧
      ⎕EN
102
      ⍝ A name with a folder in it is tried as given, WSPATH or not.
      0<'ap3\apboth' ⎕SH 'none'
1
      'ap1\apnone' ⎕SH ''
FILE ERROR 21 Is a directory
|      'ap1\apnone'⎕SH''
|                  ∧
