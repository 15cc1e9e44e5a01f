#! -q PropertyExposeRoot=1
      ⍝ The Root's properties, events and methods are names before any object is made
      Type
Root
      GetEnvironment
∇GetEnvironment
      Event←('Close' 1)
      Event
  Close  1 
      onClose
1
      ⍝ and again in a clear workspace, whose object table is new
      )CLEAR
clear ws
      Type
Root
