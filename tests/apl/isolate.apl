#! -q
      ⍝ the isolate mark of a namespace: the result is the mark before
      ns←⎕NS ''
      700⌶ns
0
      1(700⌶)ns
0
      700⌶ns
1
      1(700⌶)ns
1
      0(700⌶)ns
1
      700⌶ns
0
      ⍝ a namespace named through a qualified name, and the root
      'ns.in' ⎕NS ''
      1(700⌶)ns.in
0
      700⌶¨ns ns.in
0 1
      700⌶#
0
      ⍝ errors leave the mark as it was
      1(700⌶)ns
0
      2(700⌶)ns
DOMAIN ERROR
|      2(700⌶)ns
|       ∧
      0.5(700⌶)ns
DOMAIN ERROR: Invalid left argument
|      0.5(700⌶)ns
|         ∧
      'a'(700⌶)ns
DOMAIN ERROR: Invalid left argument
|      'a'(700⌶)ns
|         ∧
      700⌶ns
1
      700⌶'abc'
DOMAIN ERROR
|      700⌶'abc'
|         ∧
      700⌶1 2
DOMAIN ERROR
|      700⌶1 2
|         ∧
      ⍝ a name asked of an isolate: iSyntax says what it is, iEvaluate answers
      iso←⎕NS ''
      1(700⌶)iso
0
      iso.x+1
DOMAIN ERROR: isolate function iSyntax does not exist or is not valid
|      iso.x+1
|          ∧
      ⍝ both must be functions: a dfn or a traditional function
      iSyntax←{2 0}
      iso.x+1
DOMAIN ERROR: isolate function iEvaluate does not exist or is not valid
|      iso.x+1
|          ∧
      iEvaluate←42
      iso.x+1
DOMAIN ERROR: isolate function iEvaluate does not exist or is not valid
|      iso.x+1
|          ∧
      ⎕EX 'iEvaluate'
      ⍝ the value iEvaluate gives stands where the name stood
      iEvaluate←{42}
      iso.x+1
43
      10×iso.x
420
      iso.x
42
      (iso.x)(iso.x)
42 42
      ⎕FX 'r←twice' 'r←2×iso.x'
twice
      twice
84
      {⍵+iso.x}1
43
      ⍝ iEvaluate hears the isolate, the name, 2 and 0
      iEvaluate←{⎕←(⍕⊃⊃⍵)(2⊃⊃⍵)(1↓⍵) ⋄ 42}
      iso.abc
 #.[Namespace]  abc  2 0 
42
      iso.abc⊢0
 #.[Namespace]  abc  2 0 
0
      ⍝ an assignment sends the value as a fourth item, and is shy
      iso.x←5
 #.[Namespace]  x  2 0 5 
      ⎕←iso.y←6 7
 #.[Namespace]  y  2 0  6 7  
6 7
      y←iso.z←8
 #.[Namespace]  z  2 0 8 
      y
8
      ⍝ functions cannot be assigned into an isolate, and nothing is called
      iEvaluate←{⎕←'called' ⋄ 42}
      iso.f←{⍵}
SYNTAX ERROR: invalid assignment into an isolate
|      iso.f←{⍵}
|          ∧
      iso.f←+
SYNTAX ERROR: invalid assignment into an isolate
|      iso.f←+
|          ∧
      ⍝ a function: iSyntax gives 3 and bit 4 (value 4) makes it callable
      iEvaluate←{⎕←1↓⍵ ⋄ 42}
      iSyntax←{3 4}
      iso.f 3
3 4 3
42
      2 iso.f 3
3 4 3 2
42
      iso.f¨1 2
3 4 1
3 4 2
42 42
      ⍝ without that bit iEvaluate is told, then the call fails
      iSyntax←{3 0}
      iso.f 3
3 0
SYNTAX ERROR
|      iso.f 3
|          ∧
      ⍝ iSyntax's answer: two simple numbers, of kind 2 or 3
      iSyntax←{2 0 0}
      iso.x
LENGTH ERROR
|      iso.x
|          ∧
      iSyntax←{'ab'}
      iso.x
DOMAIN ERROR
|      iso.x
|          ∧
      iSyntax←{1 2}
      iso.x
DOMAIN ERROR
|      iso.x
|          ∧
      iSyntax←{2.5 0}
      iso.x
DOMAIN ERROR
|      iso.x
|          ∧
      ⍝ an error in iEvaluate stops the request as any call's error would
      iSyntax←{2 0}
      iEvaluate←{÷0}
      1+iso.x
DOMAIN ERROR: Divide by zero
|      iEvaluate←{÷0}
|                 ∧
      ⎕EN
11
      iEvaluate←{42}
      1+iso.x
43
      ⍝ an unmarked namespace is an ordinary one
      0(700⌶)iso
1
      iso.x←3
      iso.x
3
