#! -q -Dw
      ⍝ the workspace's counts are checked after every line: assigning through an
      ⍝ instance a name that is one of its class's methods keeps them exact (the
      ⍝ method found on the way is let go again), and the name is the instance's own
      ⎕FIX ':Class P' '∇r←Twice x' ':Access Public' 'r←2×x' '∇' '∇r←Nil' ':Access Public' 'r←''nil''' '∇' ':EndClass'
      q←⎕NEW P ⋄ q2←⎕NEW P
      q.Twice←'mine'
      q.Twice
mine
      q2.Twice 4
8
      {q2.Nil←⍵}¨'ab'
      q2.Nil
b
      (⎕NEW P).Nil
nil
