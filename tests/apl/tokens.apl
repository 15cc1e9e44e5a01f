#! -q TIMESLICE=0
      ⎕TPOOL

      ⍝ an empty request before any token was ever put: ⍬ at once
      ⍬≡⎕TGET ⍬
1
      ⍬≡⎕TGET ''
1
      ⎕TPOOL

      ⍝ a token's value is the left argument, or the token's own number
      ⎕TPUT 7
      ⎕TPOOL
7
      ⎕TGET 7
7
      ⎕TPOOL

      'seven' ⎕TPUT 7
      ⎕TGET 7
 seven 
      ⍝ 0 is ignored
      ⎕TPUT 0 4 0 4
      ⎕TPOOL
4 4
      ⎕TGET 4 4
4 4
      ⎕TPOOL

      ⍝ a request for one token twice needs two of them
      ⎕TPUT 8
      0 ⎕TGET 8 8

      ⎕TPOOL
8
      ⎕TPUT 8
      ⎕TGET 8 8
8 8
      ⍝ a negative token serves requests for its absolute value and stays
      'v' ⎕TPUT ¯5
      ⎕TGET 5
v
      ⎕TGET 5 5
vv
      ⎕TPOOL
¯5
      ⎕TGET ¯5
v
      ⎕TPOOL

      ⍝ the first token that matches is taken, in the order of the request
      10 20 30 ⎕TPUT¨1 2 1
      ⎕TGET 1 2
10 20
      ⎕TPOOL
1
      ⎕TGET 1
30
      ⍝ nothing there: ⍬ after the time-out
      t←⎕AI[3] ⋄ r←1.5 ⎕TGET 9 ⋄ 1450≤⎕AI[3]-t
1
      r≡⍬
1
      ⎕TGET ⍬

      0 ⎕TGET 0

      ⍝ errors
      ¯1 ⎕TGET 9
DOMAIN ERROR: Argument must be positive
|      ¯1 ⎕TGET 9
|         ∧
      1 2 ⎕TGET 9
LENGTH ERROR: Argument must be single
|      1 2 ⎕TGET 9
|          ∧
      'a' ⎕TGET 9
DOMAIN ERROR: Argument must be positive
|      'a'⎕TGET 9
|         ∧
      3000000 ⎕TGET 9
LIMIT ERROR: Left argument must be less than 2147483.648 seconds (2*31 milliseconds)
|      3000000 ⎕TGET 9
|              ∧
      ⎕TGET 1.5
DOMAIN ERROR
|      ⎕TGET 1.5
|      ∧
      ⎕TGET 2 2⍴1
RANK ERROR
|      ⎕TGET 2 2⍴1
|      ∧
      ⎕TPUT 'a'
DOMAIN ERROR
|      ⎕TPUT'a'
|      ∧
      ⎕TPUT 2 2⍴1
RANK ERROR
|      ⎕TPUT 2 2⍴1
|      ∧
      ⎕TPOOL

      ⍝ threads: the request waits until a ⎕TPUT serves it
      ⎕FX 'r←w x' 'r←⎕TGET x'
w
      a←w&1 2
      ⎕TREQ a
1 2
      ⎕←'one' ⎕TPUT 1

      ⎕TREQ a
1 2
      ⎕TSYNC a⊣⎕←⎕TPUT 2
1
 one  2
      ⎕TREQ a

      ⍝ ⎕TPUT serves waiting threads in their order and the others keep waiting
      b←w&¨3 3 3
      ⎕TREQ b
3 3 3
      ⍴⎕TPUT 3 3
2
3
3
      ⎕TREQ b
3
      ⎕TSYNC b[1]⊣⎕TPUT 3
3
      ⎕TREQ b

      ⍝ a killed waiter waits no more
      c←w&6
      ⎕TREQ c
6
      ⎕TKILL c
      ⎕TREQ c

      ⎕TPUT 6
      ⎕TPOOL
6
      ⍝ a waiting thread's time-out
      ⎕FX 'r←tw x' 'r←0.2 ⎕TGET x'
tw
      ⎕TSYNC tw&¨11 12
    
      ⎕TSYNC tw&¨11 12⊣⎕TPUT 12
   12
