#! -q PropertyExposeRoot=1 QMEMBER=hello
      ⍝ A method or an event that takes no argument runs where its name stands, as a whole statement too
      'N'⎕WC'NameSpace'
      N.Detach
1
      ⎕WN'#'

      'M'⎕WC'TCPSocket'
      M.Close
1
      ⎕WN'#'

      ⍝ One that takes an argument is a function: named alone it shows, and nothing runs
      'N'⎕WC'NameSpace'
      N.SetEventInfo
 #.N . ∇SetEventInfo 
      ⎕WN'#'
 N 
      f←N.SetEventInfo ⋄ ⎕NC'f'
3
      f
 #.N . ∇SetEventInfo 
      ⎕WN'#'
 N 
      ⍝ Inside the object's namespace, without a period
      )CS N
#.N
      SetEventInfo
∇SetEventInfo
      Detach
1
      )CS
#
      ⎕WN'#'

      ⍝ Once the object is gone its namespace has no methods
      'N'⎕WC'NameSpace' ⋄ R←N
      N.Detach
1
      R.Detach
VALUE ERROR: Undefined name: Detach
|      R.Detach
|        ∧
      R.SetEventInfo
VALUE ERROR: Undefined name: SetEventInfo
|      R.SetEventInfo
|        ∧
      ⍝ The Root's, where the Root exposes them
      GetEnvironment
∇GetEnvironment
      GetEnvironment 'QMEMBER'
hello
      d←IDNToDate ⋄ d 36525
2000 1 1 5
      ⍝ An instance's methods alike: a niladic one runs alone, one that takes an argument shows
      ⎕FIX ':Class K' '∇r←Nil' ':Access Public' 'r←''ran''' '∇' '∇r←Add x' ':Access Public' 'r←x+1' '∇' ':EndClass'
      k←⎕NEW K
      k.Nil
ran
      k.Add
 #.[K] . ∇Add 
      k.Add 1
2
      ⍝ As a function bound to its namespace shows
      ns←⎕NS'' ⋄ ns.⎕FX 'r←g x' 'r←x'
g
      ns.g
 #.[Namespace] . ∇g 
