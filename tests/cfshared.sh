#!/usr/bin/env bash
# Interpreters share component files: each sees the other's appends as soon
# as they are made, an exclusive tie is refused while the other holds a
# shared one, appends made by both at once all arrive, each whole, holds
# keep a shared counter exact, and the access matrix grants by user number.
#   cfshared.sh [emulator] interpreter
set -u
. "$(dirname "$0")/pipedsession.sh"
# Wait for a marker file that the other process makes (at most 60 s).
wait='W←{⎕NEXISTS ⍵:1 ⋄ ⍺>3000:0 ⋄ ⎕DL 0.02 ⋄ (⍺+1)∇ ⍵}'
printf '%s\n' "'t'⎕FCREATE 1" "'first'⎕FAPPEND 1" '⎕FUNTIE 1' | run > /dev/null

# One process appends and says so; the other reads the size at once, then
# tries an exclusive tie while the first still holds its shared one.
{
  printf '%s\n' "$wait" "'t'⎕FSTIE 1" "'second'⎕FAPPEND 1" "'a1'⎕NCREATE ¯1" "{}0 W'b1'" '⎕FUNTIE 1'
} | run > a.out &
apid=$!
{
  printf '%s\n' "$wait" "{}0 W'a1'" "'t'⎕FSTIE 1" '2↑⎕FSIZE 1' '⎕FREAD 1 2' "'t'⎕FTIE 2" "'b1'⎕NCREATE ¯1" '⎕FUNTIE ⎕FNUMS'
} | run > b.out
wait $apid
want=$'1 3\nsecond\nFILE TIED: File already tied\n\'t\'⎕FTIE 2\n   ∧'
got=$(cat b.out)
if [[ $got != "$want" ]]; then
  echo "second process saw:"; cat b.out; fail=1
fi

# Both append 300 components at once.
appender='∇ A k;i
:For i :In ⍳300
{}(k i)⎕FAPPEND 1
:EndFor
∇'
for k in 1 2; do
  { printf '%s\n' "$appender" "'t'⎕FSTIE 1" "A $k" '⎕FUNTIE 1'; } | run | grep -v '^\[' > "app$k.out" &
done
wait
got=$(printf '%s\n' "'t'⎕FTIE 1" '2↑⎕FSIZE 1' 'v←⎕FREAD¨1,¨2+⍳600' 'k←⊃¨v ⋄ i←2⊃¨v' '+⌿k∘.=1 2' \
  '((i/⍨k=1)≡⍳300),(i/⍨k=2)≡⍳300' '⎕FUNTIE 1' | run)
want=$'1 603\n300 300\n1 1'
if [[ $got != "$want" ]]; then
  echo "after both appended:"; echo "$got"; cat app1.out app2.out; fail=1
fi
# Both loop: hold the file, read the counter, add one, write it back.  No
# increment is lost; the two list their files in opposite orders and never
# deadlock.
printf '%s\n' "'c'⎕FCREATE 1" '0 ⎕FAPPEND 1' "'d'⎕FCREATE 2" '⎕FUNTIE 1 2' | run > /dev/null
counter='∇ C order;i
:For i :In ⍳200
⎕FHOLD order
(1+⎕FREAD 1 1)⎕FREPLACE 1 1
:EndFor
⎕FHOLD ⍬
∇'
for order in '1 2' '2 1'; do
  { printf '%s\n' "$counter" "'c'⎕FSTIE 1" "'d'⎕FSTIE 2" "C $order" '⎕FUNTIE 1 2'; } | run | grep -v '^\[' > "c${order// /}.out" &
done
wait
got=$(printf '%s\n' "'c'⎕FTIE 1" '⎕FREAD 1 1' | run)
if [[ $got != 400 ]]; then
  echo "the counter reads $got"; cat c12.out c21.out; fail=1
fi

# Access by user number: the owner (5) sets a matrix; user 9 may do
# everything, others read only, and user 0 passes every check.
as() { local u=$1; shift; printf '%s\n' "$@" | "${bin[@]}" -q APLNID=$u 2>&1 | sed 's/^      //' | grep -v '^ *$'; }
as 5 "'m'⎕FCREATE 1" "'one'⎕FAPPEND 1" '(2 3⍴0 1 0 9 ¯1 0)⎕FSTAC 1' '⎕FUNTIE 1' > /dev/null
got=$(as 9 "'m'⎕FTIE 1" "'nine'⎕FAPPEND 1" '⎕FREAD 1 2' '⎕FUNTIE 1'
      as 7 "'m'⎕FSTIE 1" '⎕FREAD 1 1' "'seven'⎕FAPPEND 1" '⎕FREAD 1 1 7' '⎕FUNTIE 1'
      as 5 "'m'⎕FTIE 1" "'five'⎕FAPPEND 1" '(1 3⍴5 0 0)⎕FSTAC 1' '⎕FREAD 1 1' '⎕FUNTIE 1'
      as 0 "'m'⎕FTIE 1 33" '⎕FREAD 1 3 33' '⎕FUNTIE 1'
      as 5 "'m'⎕FTIE 1")
want="nine
one
FILE ACCESS ERROR: Prohibited by access matrix
'seven'⎕FAPPEND 1
       ∧
FILE ACCESS ERROR: Incorrect passnumber
⎕FREAD 1 1 7
∧
FILE ACCESS ERROR: Prohibited by access matrix
⎕FREAD 1 1
∧
five
FILE ACCESS ERROR: Prohibited by access matrix
'm'⎕FTIE 1
   ∧"
if [[ $got != "$want" ]]; then
  echo "access by user number:"; echo "$got"; fail=1
fi
exit $fail
