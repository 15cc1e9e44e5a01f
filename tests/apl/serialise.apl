#! -q
      ⍝ 220⌶ turns any array into bytes and back: every element type, nested arrays, empties and scalars
      rt←{0(220⌶)1(220⌶)⍵}
      same←{(⍵≡rt ⍵)∧(⎕DR ⍵)≡⎕DR rt ⍵}
      vals←(1 0 1 1 0 0 1 0 1)(¯5 7 100)(300 ¯2000)(100000 ¯7)(1.5 ¯2.25 1E300)('abc')('⍺⍵∊')('😀A')(1J2 3J¯4)(2*40)
      vals,←(42)(⍬)('')(2 3⍴⍳6)(0 3⍴0)(2 0 4⍴'')(⊂⊂'deep')(0⍴⊂1 2)((2 0⍴0)'a')(2 2⍴(1 2)3 'x'(⊂'y'))
      same¨vals
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
      ⎕DR¨rt¨vals
11 83 163 323 645 80 160 320 1289 645 83 83 80 83 11 80 326 326 326 326
      ⎕FR←1287 ⋄ d←÷3 7 ⋄ ⎕FR←645
      (⎕DR d),same d
1287 1
      ⍝ 128 arrays of one element each and deep nesting
      same ⊂¨⍳128
1
      same {⊂⍵}⍣200⊢'x'
1
      ⍝ the bytes: 223, the architecture byte, then count word and kind word of each record
      b←1(220⌶)1 2 3
      ≢b
34
      2↑b
¯33 ¯92
      8↑2↓b
5 0 0 0 0 0 0 0
      ⎕DR b
83
      ⍝ a boolean-valued integer array travels as booleans: the writer narrows it
      ⎕DR 0(220⌶)1(220⌶)0 1 1 0+0
11
      ⍝ a byte vector must begin with 223 and hold the whole array and nothing more
      t←{0::⎕EN,⊂⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      0(220⌶)t b,0
99  Incoming array is invalid 
      0(220⌶)t ¯1↓b
11  Incoming array is invalid 
      0(220⌶)t 1↓b
11  Incoming array is invalid 
      0(220⌶)t 2 2⍴b
4  Incoming array is invalid 
      0(220⌶)t ⊂b
11  Incoming array is invalid 
      0(220⌶)t b+0.5
11  Incoming array is invalid 
      0(220⌶)t ,¯33
11  Incoming array is invalid 
      (0 0)(220⌶)t b
5  Invalid left argument 
      ⍝ a version marker from a later version, an element type from one, an unknown kind
      n1←⎕NS'' ⋄ n1.v←1
      m←1(220⌶)n1
      10↑2↓m
7 0 0 0 0 0 0 0 0 0
      ⍝ major 18, then major 17 with minor 32; minor 16 is this version
      m2←m ⋄ m2[30]←18
      0(220⌶)t m2
11  Array is from a later version of APL 
      m3←m ⋄ m3[29]←32
      0(220⌶)t m3
11  Array is from a later version of APL 
      ⍝ a stop marker (kinds bit 31) stands for no array here
      m4←m ⋄ m4[38]←¯128
      0(220⌶)t m4
99  Incoming array is invalid 
      ⍝ a null entry is an empty slot inside an array, never the whole value: alone, after a version marker, or with bytes after it
      0(220⌶)t ¯33 ¯92,8⍴0
11  Incoming array is invalid 
      0(220⌶)t (50↑m),8⍴0
11  Incoming array is invalid 
      0(220⌶)t ¯33 ¯92,(8⍴0),2↓b
11  Incoming array is invalid 
      0(220⌶)t ¯33 ¯92 4 0 0 0 0 0 0 0 15 11 0 0 0 0 0 0 0 0 0 0 0 0 0 0
11  Array is from a later version of APL 
      0(220⌶)t ¯33 ¯92 4 0 0 0 0 0 0 0 11 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
11  Incoming array is invalid 
      ⍝ forged records: units as little-endian words
      u←{¯128+256|128+,⍉⊖(8⍴256)⊤⍵}
      f←{0(220⌶)t ¯33 ¯92,u ⍵}
      f (2*50) (15+16+4×256) 3 1 2 3  ⍝ a count word of 2*50
11  Incoming array is invalid 
      f 6 (15+16+4×256) (2*40) 1 2 3  ⍝ a shape that the count cannot hold
11  Incoming array is invalid 
      f 5 (15+16+4×256) 3 1 2  ⍝ a count short of the shape
11  Incoming array is invalid 
      f 6 (15+16+4×256) 3 1 2 3 4  ⍝ words left after the array
99  Incoming array is invalid 
      f 2 (15+2×256) 1  ⍝ a count word below 3
11  Incoming array is invalid 
      f 4 (15+5×256) (32760×2*48)  ⍝ a NaN
11  Incoming array is invalid 
      f 5 (7+16+6×256) 1 0  ⍝ an empty item slot
11  Incoming array is invalid 
      f 5 (7+16+6×256) 0 0  ⍝ an empty slot as an empty array's prototype
11  Incoming array is invalid 
      f 6 (7+32+6×256) 2 0 0  ⍝ the same in a matrix of no rows
11  Incoming array is invalid 
      f 5 (7+16+6×256) 1 4 (15+2×256)  ⍝ an item cut short
11  Incoming array is invalid 
      f 7 20693 ¯1  ⍝ a back-reference to nothing
11  Incoming array is invalid 
      f 7 20693 5  ⍝ a back-reference past the first object
11  Incoming array is invalid 
      f 7 20693 0 6 20725 0 1  ⍝ a reference to a namespace that never comes
11  Incoming array is invalid 
      f 7 20693 0 6 20725 0 0  ⍝ a reference to itself
11  Incoming array is invalid 
      f 7 20693 0 8 21765 0 0 ¯1 0 14 22741 9 0 0  ⍝ a namespace of 9 pointer slots
11  Incoming array is invalid 
      ⍝ a namespace with one variable, by hand (its name in 2-byte characters, kind-word bit 27), then broken
      hand←7 20693 0 8 21765 0 0 ¯1 0 14 22741 8 0 4 (1+(2×4096)+2*27) 97 4 (15+2×256) 5 0
      (0(220⌶)¯33 ¯92,u hand).a
5
      f 32@16⊢hand  ⍝ a name that is a blank
11  Incoming array is invalid 
      f (1+(3×4096)+2*27)@15⊢hand  ⍝ a name of class 3
11  Incoming array is invalid 
      f 0@17⊢hand  ⍝ a name without a value
11  Incoming array is invalid 
      ⍝ streams of other machines, told by the architecture byte: big-endian 8-byte units (36), little-endian 4-byte units (¯124), big-endian 4-byte units (4)
      be←{¯128+256|128+,⍉(8⍴256)⊤⍵}
      le4←{¯128+256|128+,⍉⊖(4⍴256)⊤⍵}
      be4←{¯128+256|128+,⍉(4⍴256)⊤⍵}
      0(220⌶)¯33 36,(be 6 (3860×2*52) 3),0 0 0 1 0 0 0 2 0 0 0 3 0 0 0 0
1 2 3
      0(220⌶)¯33 36,(be 5 (3864×2*52) 2),0 97 3 ¯78 0 0 0 0
aβ
      0(220⌶)¯33 ¯124,le4 7 1055 3 1 2 3
1 2 3
      0(220⌶)¯33 ¯124,(le4 6 1559 2 5 543 2),1 2 0 0,(le4 5 543 3),3 4 5 0
 1 2  3 4 5 
      0(220⌶)¯33 4,be4 7 4047503360 3 1 2 3
1 2 3
      ⍝ namespaces from them: kind words with their fields from the top bit, names in 2-byte characters each reversed, plain units reversed whole
      bh←7 (20693×2*48) 0 8 (21765×2*48) 0 0 ¯1 0 14 (22741×2*48) 8 0 4 ((4098×2*48)+16×2*32) ((97×2*48)+98×2*32) 4 (3842×2*52) (5×2*56) 0
      n←0(220⌶)¯33 36,be bh
      n.⎕NL 2
ab
      n.ab
5
      n←0(220⌶)¯33 ¯124,le4 7 20693 0 8 21765 0 0 ¯1 0 14 22741 8 0 4 134225921 97 4 527 5 0
      n.a
5
      n←0(220⌶)¯33 4,be4 7 1356136448 0 8 1426391040 0 0 ¯1 0 14 1490354176 8 0 5 268566544 6357090 6488064 4 4028628992 (5×2*24) 0
      n.abc
5
      ⍝ a kind without a conversion
      0(220⌶)t ¯33 36,be 4 (4×2*60) 0 0
11  Incoming array is invalid 
      ⍝ elements are read, reversed and checked a piece at a time: a vector longer than a piece, in the other byte order and with a NaN past the first piece or at its very end
      x←0.5+⍳140000 ⋄ d←26↓1(220⌶)x
      x≡0(220⌶)¯33 36,(be 140004 (3861×2*52) 140000),,⌽140000 8⍴d
1
      nan←{(0 0 0 0 0 0 ¯8 127)@((8×⍺-1)+⍳8)⊢⍵}
      (0(220⌶)¯33 ¯92,(u 140004 1311 140000),d)≡x
1
      0(220⌶)t ¯33 ¯92,(u 140004 1311 140000),131073 nan d
11  Incoming array is invalid 
      0(220⌶)t ¯33 ¯92,(u 140004 1311 140000),140000 nan d
11  Incoming array is invalid 
      ⍝ their counts are checked the same way
      0(220⌶)t ¯33 ¯124,le4 7 1055 3 1 2
11  Incoming array is invalid 
      0(220⌶)t ¯33 ¯124,le4 6 1055 3 1 2 3
11  Incoming array is invalid 
      0(220⌶)t ¯33 36,be 7 (5×2*60) 0
11  Incoming array is invalid 
      ⍝ search functions bound to their tables, used once (so keeping the tables they built): back from bytes they search again, building their own
      sn←⎕NS'' ⋄ sn.f←(10 20 30)∘⍳ ⋄ sn.g←(1 2)∘∊ ⋄ sn.h←∪∘(1 2) ⋄ sn.(f 20),sn.(g 1 5),sn.(h 2 3)
2 1 0 2 3 1
      sm←0(220⌶)1(220⌶)sn ⋄ sm.(f 30 10),sm.(g 3 2),sm.(h 3)
3 1 0 1 3 1 2
      ⍝ a namespace comes back as a new one with the same names, classes and values
      'ns'⎕NS'' ⋄ ns.a←⍳3 ⋄ ns.b←'text' ⋄ ns.c←(1 2)(⊂'x')
      'ns.kid'⎕NS'' ⋄ ns.kid.deep←42
      ns.me←ns ⋄ ns.kid.up←ns ⋄ ns.two←ns.kid ns.kid
      c←rt ns
      c≡ns
0
      c.⎕NL 2 9
a  
b  
c  
kid
me 
two
      (c.a≡ns.a),(c.b≡ns.b),(c.c≡ns.c),c.kid.deep≡ns.kid.deep
1 1 1 1
      (c.me≡c),(c.kid.up≡c),(c.kid≡⊃c.two),(c.kid≡2⊃c.two),c.kid≡c.kid.up.kid
1 1 1 1 1
      (c.kid.##.me≡c),c.##≡#
1 1
      ⍝ references to a namespace elsewhere in the value: before and after it in the stream
      'p'⎕NS'' ⋄ 'p.a'⎕NS'' ⋄ 'p.z'⎕NS'' ⋄ p.a.fwd←p.z ⋄ p.z.back←p.a ⋄ p.z.v←7
      q←rt p
      (q.a.fwd≡q.z),(q.z.back≡q.a),q.a.fwd.v
1 1 7
      ⍝ namespaces in an array, one of them twice
      w←rt 1 p(⊂p)'x'
      (2⊃w)≡⊃3⊃w
1
      (2⊃w).z.v
7
      ⍝ a reference to a namespace outside the value and # cannot travel; a derived function does
      'out'⎕NS'' ⋄ ns.r←out
      1(220⌶)t ns
11  Namespace is not self contained 
      ns.⎕EX'r' ⋄ ns.f←+/
      (rt ns).f ⍳5
15
      1(220⌶)t #
11  Array cannot be serialised 
      ns.⎕EX'f'
      ⍝ the bytes written fill the measured length exactly (else INTERNAL ERROR)
      {≢1(220⌶)⍵}¨(⍳0)(ns)(p)(vals)
26 762 618 898
