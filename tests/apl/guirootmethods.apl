#! -q
      ⍝ Day numbers and dates: 1 is 1 January 1900, the weekday 0 a Monday
      ⎕←2⎕NQ'#' 'DateToIDN' 2000 2 29
36584
      ⎕←2⎕NQ'#' 'DateToIDN' (2000 2 29)
36584
      ⎕←2⎕NQ'#' 'IDNToDate' 36584
2000 2 29 1
      ⎕←2⎕NQ'#' 'IDNToDate' 1
1900 1 1 0
      ⎕←2⎕NQ'#' 'IDNToDate' 0
1899 12 31 6
      ⎕←2⎕NQ'#' 'IDNToDate' ¯109512
1600 3 1 2
      2⎕NQ'#' 'IDNToDate' ¯109513
DOMAIN ERROR
|      2 ⎕NQ'#' 'IDNToDate' ¯109513
|        ∧
      2⎕NQ'#' 'DateToIDN' 1900 2 29
DOMAIN ERROR
|      2 ⎕NQ'#' 'DateToIDN' 1900 2 29
|        ∧
      2⎕NQ'#' 'DateToIDN' 1600 2 29
DOMAIN ERROR
|      2 ⎕NQ'#' 'DateToIDN' 1600 2 29
|        ∧
      2⎕NQ'#' 'DateToIDN' 2000 13 1
DOMAIN ERROR
|      2 ⎕NQ'#' 'DateToIDN' 2000 13 1
|        ∧
      2⎕NQ'#' 'DateToIDN' (2000 2)
DOMAIN ERROR
|      2 ⎕NQ'#' 'DateToIDN'(2000 2)
|        ∧
      2⎕NQ'#' 'DateToIDN' 2000 2
DOMAIN ERROR
|      2 ⎕NQ'#' 'DateToIDN' 2000 2
|        ∧
      ⍝ A setting that is not set reads as ''; one name at a time
      ⍴2⎕NQ'#' 'GetEnvironment' 'QUOREL_NO_SUCH_SETTING'
0
      2⎕NQ'#' 'GetEnvironment' 'A' 'B'
LENGTH ERROR
|      2 ⎕NQ'#' 'GetEnvironment' 'A' 'B'
|        ∧
      ⍝ Without text GetTextSize measures nothing
      ⎕←2⎕NQ'#' 'GetTextSize'
0 0
      ⍝ SetUnicodeTable without a table gives the one in force; installing one gives back the one it replaces
      t←2⎕NQ'#' 'SetUnicodeTable'
      ⍴t
256
      12↑t
0 8 10 13 32 12 6 7 27 9 9014 619
      ⊃⌽t
9059
      t≡2⎕NQ'#' 'SetUnicodeTable' (⌽t)
1
      (⌽t)≡2⎕NQ'#' 'SetUnicodeTable' t
1
      t≡2⎕NQ'#' 'SetUnicodeTable' ⍬
1
      2⎕NQ'#' 'SetUnicodeTable' (2 128⍴t)
RANK ERROR
|      2 ⎕NQ'#' 'SetUnicodeTable'(2 128⍴t)
|        ∧
      2⎕NQ'#' 'SetUnicodeTable' (255↑t)
LENGTH ERROR
|      2 ⎕NQ'#' 'SetUnicodeTable'(255↑t)
|        ∧
      ⍝ Without a GUI object only the class code's methods are asked for; an instance's own events are not raised yet
      ns←⎕NS''
      ⎕NQ ns 'Close'
VALUE ERROR: The event contains an invalid object or event name
|      ⎕NQ ns'Close'
|      ∧
      2⎕NQ ns 'Detach'
VALUE ERROR
|      2 ⎕NQ ns'Detach'
|        ∧
      2⎕NQ ns 'GetAllEvents'
NONCE ERROR
|      2 ⎕NQ ns'GetAllEvents'
|        ∧
      ⎕FIX':Class C' ':EndClass'
      4⎕NQ (⎕NEW C) 'Anything'
NONCE ERROR
|      4 ⎕NQ(⎕NEW C)'Anything'
|        ∧
