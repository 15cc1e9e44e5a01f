#! -q --trace A=1 B=two
      ⍝ 4070: the full name of the per-user settings (here the file INIFILE names) and the user's files folder
      r←4070⌶⍬
      ⍴r
2
      (⊃r)≡⊃⎕SH'echo "$INIFILE"'
1
      s←'/Quorel APL-64 17.1 Unicode Files'
      s≡(-≢s)↑2⊃r
1
      r≡1(4070⌶)0
1
