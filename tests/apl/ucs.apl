#! -q
      ⍝ code points to characters, any rank, in the narrowest width that holds them
      ⎕UCS 65 66 67
ABC
      ⎕DR ⎕UCS 65 66 67
80
      ⎕UCS 2 3⍴65+⍳6
BCD
EFG
      ⍴⎕UCS 65

      ⎕DR ⎕UCS 233
80
      ⎕DR ⎕UCS 40000
160
      ⎕DR ⎕UCS 128512
320
      ⎕UCS ⎕UCS 1 0 1
1 0 1
      ⎕UCS 65.0 66
AB
      ⎕UCS ⎕UCS 1114111
1114111
      ⍴⎕UCS ⍬
0
      ⍝ surrogates pass as themselves
      ⎕UCS ⎕UCS 55296
55296
      ⍝ out of range, not whole, not numbers
      ⎕UCS 1114112
DOMAIN ERROR
|      ⎕UCS 1114112
|      ∧
      ⎕UCS ¯5
DOMAIN ERROR
|      ⎕UCS ¯5
|      ∧
      ⎕UCS 2000000
DOMAIN ERROR
|      ⎕UCS 2000000
|      ∧
      ⎕UCS 65.5
DOMAIN ERROR
|      ⎕UCS 65.5
|      ∧
      ⎕UCS 0J1
DOMAIN ERROR
|      ⎕UCS 0J1
|      ∧
      ⎕UCS 'a' 1
DOMAIN ERROR
|      ⎕UCS'a' 1
|      ∧
      ⎕UCS ⊂65 66
DOMAIN ERROR
|      ⎕UCS⊂65 66
|      ∧
      ⍝ characters to numbers, narrowest first
      ⎕UCS 'ABC'
65 66 67
      ⎕DR ⎕UCS 'ABC'
83
      ⎕UCS 'é'
233
      ⎕DR ⎕UCS 'é'
163
      ⎕DR ⎕UCS ⎕UCS 40000
323
      ⎕DR ⎕UCS ⎕UCS 1000
163
      ⎕UCS 2 2⍴'abcd'
97  98
99 100
      ⍴⎕UCS ''
0
      ⍝ the argument is not changed when it is shared
      a←'xyz' ⋄ b←⎕UCS a ⋄ a b
 xyz  120 121 122 
      a←65 66 ⋄ b←⎕UCS a ⋄ a b
 65 66  AB 
      ⍝ UTF-8
      'UTF-8' ⎕UCS 'ß'
195 159
      'UTF-8' ⎕UCS 195 159
ß
      'UTF-8' ⎕UCS 'é€',⎕UCS 128512
195 169 226 130 172 240 159 152 128
      'UTF-8' ⎕UCS 240 159 152 128
😀
      ⎕UCS 'UTF-8' ⎕UCS 240 159 152 128
128512
      'UTF-8' ⎕UCS 195
DOMAIN ERROR: Invalid UTF-8 sequence
|      'UTF-8'⎕UCS 195
|             ∧
      ⎕DMX.Message
Invalid UTF-8 sequence
      'UTF-8' ⎕UCS 256
DOMAIN ERROR
|      'UTF-8'⎕UCS 256
|             ∧
      ⎕DMX.Message

      'UTF-8' ⎕UCS 195 40
DOMAIN ERROR: Invalid UTF-8 sequence
|      'UTF-8'⎕UCS 195 40
|             ∧
      ⎕UCS 'UTF-8' ⎕UCS 193 129
DOMAIN ERROR: Invalid UTF-8 sequence
|      ⎕UCS'UTF-8'⎕UCS 193 129
|                 ∧
      'UTF-8' ⎕UCS ¯1
DOMAIN ERROR
|      'UTF-8'⎕UCS ¯1
|             ∧
      ⍴'UTF-8' ⎕UCS ''
0
      ⎕DR 'UTF-8' ⎕UCS ''
83
      ⍴'UTF-8' ⎕UCS ⍬
0
      'UTF-8' ⎕UCS 'a'
97
      ⍴'UTF-8' ⎕UCS 'a'
1
      'UTF-8' ⎕UCS ⎕UCS 0
0
      ⍝ UTF-16
      'UTF-16' ⎕UCS ⎕UCS 128512
55357 56832
      ⎕UCS 'UTF-16' ⎕UCS 55357 56832
128512
      'UTF-16' ⎕UCS 55357 65
DOMAIN ERROR
|      'UTF-16'⎕UCS 55357 65
|              ∧
      'UTF-16' ⎕UCS 55357
DOMAIN ERROR
|      'UTF-16'⎕UCS 55357
|              ∧
      ⎕UCS 'UTF-16' ⎕UCS 56832
56832
      ⍝ the last code point takes a pair; beyond it there is none
      'UTF-16' ⎕UCS ⎕UCS 1114111 65
56319 57343 65
      'UTF-16' ⎕UCS 'a',320⎕DR 1114112
DOMAIN ERROR
|      'UTF-16'⎕UCS'a',320 ⎕DR 1114112
|              ∧
      'UTF-16' ⎕UCS 'ab'
97 98
      ⍝ UTF-32 is the monadic form on vectors
      'UTF-32' ⎕UCS 'ab'
97 98
      'UTF-32' ⎕UCS 97 98
ab
      ⍴'UTF-32' ⎕UCS 97
1
      'UTF-32' ⎕UCS 2 2⍴'ab'
RANK ERROR
|      'UTF-32'⎕UCS 2 2⍴'ab'
|              ∧
      'UTF-16' ⎕UCS 2 2⍴1
RANK ERROR
|      'UTF-16'⎕UCS 2 2⍴1
|              ∧
      ⍝ the names are exact; any rank of them
      'utf-8' ⎕UCS 'a'
DOMAIN ERROR
|      'utf-8'⎕UCS'a'
|             ∧
      'UTF8' ⎕UCS 'a'
DOMAIN ERROR
|      'UTF8'⎕UCS'a'
|            ∧
      (1 5⍴'UTF-8') ⎕UCS 'a'
97
      1 ⎕UCS 'a'
DOMAIN ERROR
|      1 ⎕UCS'a'
|        ∧
