#!/usr/bin/env bash
# A session whose threads all wait for what nothing can bring any more ends
# once its input has ended, as at the end of input (exit code 2), instead of
# waiting for ever; a termination request ends a wait and the session.
# Every run is bounded by timeout -s KILL: a run that hangs fails.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")

# check NAME CODE EXPECTED: the last run's exit code and its lines without
# prompts and blank lines.
check() {
  got=$(sed 's/^      //' <<< "$out" | grep -v '^ *$')
  if [ "$code" != "$2" ] || [ "$got" != "$3" ]; then
    echo "== $1: exit code $code (expected $2)"
    echo "$out"
    echo "== expected"
    echo "$3"
    fail=1
  fi
}
# piped NAME CODE EXPECTED LINES...: the lines as the whole input.
piped() {
  local name=$1 want=$2 expected=$3
  shift 3
  out=$(printf '%s\n' "$@" | timeout -s KILL 20 "${bin[@]}" "${D[@]}" -q 2>&1)
  code=$?
  check "$name" "$want" "$expected"
}

# Waits that nothing can end: the lines after them are never read.
piped "the only thread waits for a token" 2 "" '⎕TGET 7' "'not read'"
piped "thread 0 waits for a thread that waits for a token" 2 "" '⎕TSYNC {⎕TGET 8}&0' "'not read'"
piped "a thread waits for a token inside :Hold" 2 "f" \
  "⎕FX 'f' ':Hold ''x''' '⎕TGET 9' ':EndHold'" 'f' "'not read'"
piped "thread 0 waits for a :Hold that a waiting thread keeps" 2 "g
h" \
  "⎕FX 'g' ':Hold ''x''' '⎕TGET 9' ':EndHold'" "⎕FX 'h' ':Hold ''x''' ':EndHold'" 'g&0 ⋄ h' "'not read'"
piped "the ended input also ends waits after other work" 2 "3" '1+2' '⎕TGET 7'

# Waits that end by themselves go on after the input has ended.
piped "a thread that finishes" 0 "42
after" '⎕TSYNC {⎕DL 0.2 ⋄ 42}&0' "'after'"
piped "a token wait with a time limit" 0 "0
after" '⍴0.2 ⎕TGET 7' "'after'"

# A thread that fails while the session's thread waits for it stops at the
# session, frames of its own or not: the next lines run there, and the threads
# that wait go on waiting.
piped "a failing dfn thread that thread 0 waits for beside a token wait" 0 "h
SYNTAX ERROR
{t←h 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0
                     ∧
after
2 1 0" \
  "⎕FX 'z←h x' 'z←{⎕TGET ⍵}&x'" '{t←h 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0' "'after'" '⎕TNUMS'
piped "the same in the other order" 0 "SYNTAX ERROR
{⊃⎕TSYNC({⎕TGET ⍵}&99),{⎕TPUT:⍵}&99}0
                        ∧
after
4" \
  '{⊃⎕TSYNC({⎕TGET ⍵}&99),{⎕TPUT:⍵}&99}0' "'after'" '2+2'
# Clearing the stopped thread leaves thread 0 waiting, as does the thread
# that waited from the session meanwhile: nothing can go on any more.
piped "the stopped thread cleared while the others wait" 2 "getter
SYNTAX ERROR
{t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0
                          ∧
SYNTAX ERROR
{t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0
                          ∧
4" \
  "⎕FX 'z←getter x' 'z←{⎕TGET ⍵}&x'" '{t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0' \
  '{t←getter 99 ⋄ ⊃⎕TSYNC t,{⎕TPUT:⍵}&99}0' '⎕TID' '→' "'not read'"
# Input that stays open keeps the wait until it ends.
out=$({ printf '%s\n' '⎕TGET 7'; sleep 1; } | timeout -s KILL 20 "${bin[@]}" "${D[@]}" -q 2>&1)
code=$?
check "a wait on input that ends later" 2 ""

# A termination request: the wait stops with INTERRUPT and the session ends
# at its next read.
# term NAME EXPECTED LINES...: '1+2' and the lines through an open pipe,
# then SIGTERM once the 3 has come out.  timeout hands it on to the
# interpreter alone (--foreground): else it sends it to its process group as
# well, and a second request ends the interpreter at once, as it should.
term() {
  local name=$1 expected=$2
  shift 2
  fifostart --foreground -s KILL 20
  printf '%s\n' '1+2' "$@" >&7
  waitout '^3$'
  sleep 0.5
  kill -TERM $pid
  wait $pid
  code=$?
  exec 7>&-
  out=$(cat "$dir/out")
  check "$name" 2 "$expected"
}
term "SIGTERM ends a token wait" "3
INTERRUPT
⎕TGET 7
∧" '⎕TGET 7'

# Lines read ahead with the failing one run while the pipe stays open: the
# descriptor shows nothing more to read, the buffer holds them.  The input
# ends once their output has come (or after 15 s).
fifostart -s KILL 20
printf '%s\n' '{⊃⎕TSYNC({⎕TGET ⍵}&99),{⎕TPUT:⍵}&99}0' "'after'" '⎕TID' >&7
waitout '^1$'
exec 7>&-
wait $pid
code=$?
out=$(cat "$dir/out")
check "lines read ahead run before the input ends" 0 "SYNTAX ERROR
{⊃⎕TSYNC({⎕TGET ⍵}&99),{⎕TPUT:⍵}&99}0
                        ∧
after
1"
exit $fail
