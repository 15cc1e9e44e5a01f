#! -q
      ⍝ 219⌶ compresses a byte vector with LZ4 (1), zlib (2) or gzip (3) and gives the header and the bytes
      v←¯128+256|⍳258
      h←1(219⌶)v
      ⍴h
2
      ⍝ header: length 8, marker 201, library, not serialised, then the length before compression, big-endian
      256|⊃h
8 201 1 0 0 0 1 2
      v∘≡¨{0(219⌶)⍵(219⌶)v}¨1 2 3 (2 9) (3 0) (2 1)
1 1 1 1 1 1
      ⍝ raw data with ¯1 ¯2 ¯3: the expected length exact, or found by growing the output
      v≡(¯1 258)(219⌶)2⊃h
1
      v≡¯1(219⌶)2⊃h
1
      v≡(¯2 258)(219⌶)2⊃2(219⌶)v
1
      v≡¯3(219⌶)2⊃3(219⌶)v
1
      ⍝ runs compress: 10⁵ equal bytes shrink to a few hundred, and come back
      big←100000⍴¯7
      {(≢2⊃⍵)<1000}¨l←{⍵(219⌶)big}¨1 2 3
1 1 1
      big∘≡¨0(219⌶)¨l
1 1 1
      ⍝ empty vectors and booleans (taken as the bytes 0 and 1)
      ≢¨{0(219⌶)⍵(219⌶)⍬}¨1 2 3
0 0 0
      0(219⌶)1(219⌶)1 0 1 1
1 0 1 1
      ⎕DR 0(219⌶)1(219⌶)1 0 1 1
11
      ⍝ gzip data carries the gzip magic bytes 31 139
      256|2↑2⊃3(219⌶)v
31 139
      ⍝ errors in the left argument
      t←{0::⎕EN,⊂⎕DMX.Message ⋄ ⍺ ⍺⍺ ⍵}
      (1 5)(219⌶)t v
5  Compression level cannot be specified for this compression library 
      (0 5)(219⌶)t 2 3
5  Invalid left argument 
      4(219⌶)t v
11  Invalid compression library 
      1.5(219⌶)t v
11  Invalid compression library 
      (2 10)(219⌶)t v
11  Invalid compression level 
      (2 ¯1)(219⌶)t v
11  Invalid compression level 
      (1 2 3)(219⌶)t v
5  Invalid left argument 
      (2 2⍴1)(219⌶)t v
4  Invalid left argument 
      ⍝ errors in the right argument
      1(219⌶)t 2 2⍴v
4  Invalid right argument 
      1(219⌶)t 300 400
11  Invalid right argument 
      1(219⌶)t 'abc'
11  Invalid right argument 
      0(219⌶)t h,⊂⍬
5  Invalid right argument 
      0(219⌶)t 2⊃h
5  Invalid right argument 
      0(219⌶)t (,⊂1⊃h),⊂⍬
11  Invalid compressed data 
      ⍝ damaged headers and data
      hd←⊃h ⋄ dd←2⊃h
      0(219⌶)t (¯56@2⊢hd) dd
11  Invalid compressed data 
      0(219⌶)t (7@1⊢hd) dd
11  Invalid right argument 
      0(219⌶)t (3@1⊢hd) dd
11  Invalid compressed data 
      0(219⌶)t (2@4⊢hd) dd
11  Invalid compressed data 
      0(219⌶)t (4@3⊢hd) dd
11  Invalid compressed data 
      0(219⌶)t (3↑hd) dd
11  Invalid compressed data 
      0(219⌶)t hd (¯1↓dd)
11  Invalid compressed data 
      0(219⌶)t (1@8⊢hd) dd
11  Invalid compressed data 
      0(219⌶)t (¯1@5 6 7 8⊢hd) dd  ⍝ a length past any source the compressor takes
11  Invalid compressed data 
      ⍝ raw data with an expected length one short or one long, or data that is no stream
      (¯1 257)(219⌶)t dd
11  Invalid compressed data and/or mismatched left argument 
      (¯2 257)(219⌶)t 2⊃2(219⌶)v
11  Invalid compressed data and/or mismatched left argument 
      (¯2 259)(219⌶)t 2⊃2(219⌶)v
11  Invalid compressed data and/or mismatched left argument 
      ¯2(219⌶)t 1 2 3 4
11  Invalid compressed data and/or mismatched left argument 
      ¯1(219⌶)t 100⍴¯1
11  Invalid compressed data and/or mismatched left argument 
      ⍝ a serialised array in a compressed vector comes back as the array
      s←1↓1(220⌶)(1 2)'ab'
      z←2(219⌶)s
      z[1]←⊂1@4⊢⊃z
      0(219⌶)z
 1 2  ab 
      ⍝ a wrong architecture byte reads the stream wrongly, and bytes past the array are refused: both invalid compressed data
      z2←z ⋄ z2[2]←⊂2⊃2(219⌶)4@1⊢s
      0(219⌶)t z2
11  Incoming array is invalid 
      z3←z ⋄ z3[1]←⊂(1+≢s)@8⊢⊃z ⋄ z3[2]←⊂2⊃2(219⌶)s,0
      0(219⌶)t z3
11  Invalid compressed data 
