#! -q
      ⍝ ⎕USING starts empty; a text is its one entry, an empty text none; anything else is refused
      ⍴⎕USING
0
      ⎕USING←'System'
      ⎕USING
 System 
      ⍴⎕USING
1
      ⎕USING←''
      ⍴⎕USING
0
      ⎕USING←'System,mscorlib.dll' '' 'System.IO'
      ⍴¨⎕USING
 19  0  9 
      ⎕USING←1 2
DOMAIN ERROR
|      ⎕USING←1 2
|            ∧
      ⎕USING←⊂2 2⍴'ab'
RANK ERROR
|      ⎕USING←⊂2 2⍴'ab'
|            ∧
      ⎕USING←'System' 5
DOMAIN ERROR
|      ⎕USING←'System' 5
|            ∧
      ⍝ With ⎕USING empty no name is found through it
      String
System.String
      ⍝ A type found through an entry becomes a namespace shown by its full name
      ⎕USING←'System'
      String
System.String
      ⎕NC'String'
9
      String
System.String
      Nope
VALUE ERROR: Undefined name: Nope
|      Nope
|      ∧
      ⍝ System.String itself is tried only where some entry has no namespace
      )ERASE String
      System.String
VALUE ERROR: Undefined name: System
|      System.String
|      ∧
      ⎕USING←'' 'System'
      System.String
System.String
      Int32
System.Int32
      ⍕Int32
System.Int32
      ⍝ a namespace is found where no type is
      ⎕USING←'System'
      Collections
System.Collections
      Collections
System.Collections
      ⍝ I-beam 2455 binds .NET events of .NET objects: no object here is one
      'M'⎕WC'NameSpace'
      M(2455⌶)'Click' 'OnClick'
DOMAIN ERROR
|      M(2455⌶)'Click' 'OnClick'
|       ∧
      M(2455⌶)'Click' 0
DOMAIN ERROR
|      M(2455⌶)'Click' 0
|       ∧
      M(2455⌶)'Click' 1.5
DOMAIN ERROR
|      M(2455⌶)'Click' 1.5
|       ∧
      M(2455⌶)'Click' (⊂'x')
DOMAIN ERROR
|      M(2455⌶)'Click'(⊂'x')
|       ∧
      M(2455⌶)'Click' 'OnClick' 'more'
LENGTH ERROR
|      M(2455⌶)'Click' 'OnClick' 'more'
|       ∧
      M(2455⌶)2 1⍴'Click' 'OnClick'
RANK ERROR
|      M(2455⌶)2 1⍴'Click' 'OnClick'
|       ∧
      M(2455⌶)(1 5⍴'Click') 'OnClick'
RANK ERROR
|      M(2455⌶)(1 5⍴'Click')'OnClick'
|       ∧
      M(2455⌶)'C' 'OnClick'
RANK ERROR
|      M(2455⌶)'C' 'OnClick'
|       ∧
      M(2455⌶)'ClickOnClick'
DOMAIN ERROR
|      M(2455⌶)'ClickOnClick'
|       ∧
      (⎕NS'')(2455⌶)'Click' 'OnClick'
DOMAIN ERROR
|      (⎕NS'')(2455⌶)'Click' 'OnClick'
|             ∧
      1(2455⌶)'Click' 'OnClick'
DOMAIN ERROR
|      1(2455⌶)'Click' 'OnClick'
|       ∧
      2455⌶'Click' 'OnClick'
SYNTAX ERROR: The function requires a left argument
|      2455⌶'Click' 'OnClick'
|          ∧
