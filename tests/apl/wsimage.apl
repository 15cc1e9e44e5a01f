#! -q
#in a fresh directory
      )SAVE
Not saved, this ws is CLEAR WS
      ⍝ a named save that fails leaves the identification exactly as it was
      )SAVE nodir/x
Can't save - file could not be created.
      )SAVE
Not saved, this ws is CLEAR WS
      )SAVE -andse -onlyse
invalid options
      )SAVE -onlyse sess
sess.vws saved TIME
      )LOAD sess
DIR/sess.vws is not a ws.
      )WSID
is CLEAR WS
      )WSID "ab
unacceptable char
      )WSID
is CLEAR WS
      )WSID alpha
was CLEAR WS
      ⎕WSID
alpha
      )WSID
is alpha.vws
      v←⍳5 ⋄ t←'saved' 'text' ⋄ n←⎕NS '' ⋄ n.x←2 2⍴⍳4
      ⎕FX 'r←sq y' 'r←y×y'
sq
      )SAVE
alpha.vws saved TIME
      v←'changed'
      )LOAD alpha
DIR/alpha.vws saved TIME
      v
1 2 3 4 5
      t
 saved  text 
      n.x
1 2
3 4
      sq 12
144
      )LOAD nosuch
ws not found
      )LOAD a b
unacceptable char
      )LOAD "a b"
ws not found
      )SAVE "a b"
a b.vws saved TIME
      )LOAD "a b"
DIR/a b.vws saved TIME
      )CLEAR
clear ws
      ⎕WSID
CLEAR WS
      v
VALUE ERROR: Undefined name: v
|      v
|      ∧
      )WSID aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
name too long
      )WSID
is CLEAR WS
      ⍝ with its extension a name may have 260 characters, the file of a
      ⍝ save fewer; a longer one is never cut short
      )WSID eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
was CLEAR WS
      )WSID
is eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee.vws
      )SAVE eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee
name too long
      )WSID fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff.vws
name too long
      )WSID "fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff.vws"
name too long
      )WSID gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg.vws
was eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee.vws
      )CLEAR
clear ws
      )WSID
is CLEAR WS
      )LOAD ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ws not found
      )LOAD dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd
name too long
      )WSID beta
was CLEAR WS
      )SAVE alpha
Not saved, this ws is beta.vws. Use -force to overwrite
      )SAVE -force alpha
alpha.vws saved TIME
      )WSID
is alpha.vws
      )SAVE
alpha.vws saved TIME
      )LOAD ./alpha
DIR/alpha.vws saved TIME
      )LOAD ./alpha.vws
DIR/alpha.vws saved TIME
      ⍝ a name with a character beyond U+10FFFF names no file: not the one of U+10000 either
      v←1 ⋄ ⎕SAVE ⎕UCS 65536
1
      v←2 ⋄ ⎕WSID←320⎕DR 1114112
      )SAVE
unacceptable char
      ⎕LOAD ⎕UCS 65536
      v
1
      ⍝ an image of an older revision: brought up to date when its step is
      ⍝ known, else refused with nothing changed
      v←⍳5 ⋄ ⎕FX 'r←sq y' 'r←y×y'
sq
      )SAVE -force older
older.vws saved TIME
      t←'older.vws'⎕NTIE 0 ⋄ 7 ⎕NREPLACE t 3 83 ⋄ ⎕NUNTIE t
      )CLEAR
clear ws
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      t←'older.vws'⎕NTIE 0 ⋄ 2 ⎕NREPLACE t 3 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      t←'older.vws'⎕NTIE 0 ⋄ 15 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      t←'older.vws'⎕NTIE 0 ⋄ 14 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      t←'older.vws'⎕NTIE 0 ⋄ 13 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      t←'older.vws'⎕NTIE 0 ⋄ 12 0 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      ⎕NR 'sq'
 r←sq y  r←y×y 
      t←'older.vws'⎕NTIE 0 ⋄ 11 16 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3)
 1 2 3 4 5  9
      t←'older.vws'⎕NTIE 0 ⋄ 11 13 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
DIR/older.vws saved TIME
      v (sq 3) (⎕AVU≡⎕UCS ⎕AV)
 1 2 3 4 5  9 1
      t←'older.vws'⎕NTIE 0 ⋄ 11 15 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
Workspace cannot be loaded
      v ⎕WSID
 1 2 3 4 5  DIR/older 
      ⍝ refused by its header with its message, nothing changed: a later revision, the palvo edition, one before 11.0
      v←'kept'
      t←'older.vws'⎕NTIE 0 ⋄ 17 17 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
this WS requires a later version of the interpreter.
      t←'older.vws'⎕NTIE 0 ⋄ 99 16 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
cannot load palvo edition workspaces.
      t←'older.vws'⎕NTIE 0 ⋄ 10 ¯1 ⎕NREPLACE t 2 83 ⋄ ⎕NUNTIE t
      )LOAD older
Cannot load workspaces that are earlier than version 11.0
      v
kept
      ⍝ a damaged image whose load fails half way leaves a clear workspace, whatever its memo word held
      v←⍳5
      )SAVE -force memo
memo.vws saved TIME
      t←'memo.vws'⎕NTIE 0 ⋄ 0 ¯1 ⎕NREPLACE t 632 83 ⋄ ⎕NUNTIE t
      )LOAD memo
DIR/memo.vws is not a ws.
      ⎕WSID
CLEAR WS
      v
VALUE ERROR: Undefined name: v
|      v
|      ∧
