#!/usr/bin/env bash
# Events queued while the session waits for its next line run there, one
# record after another: a callback runs, an event that would end a ⎕DQ is
# taken and goes, a line typed ahead goes first, and a callback suspended
# by an error keeps the events behind it queued until it is cleared.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")

fifostart -s KILL 60
# say LINE...: the lines in one write, as if typed at once. The shell's own
# printf writes each line by itself, and the interpreter may read and run the
# first before the next has come; cat copies the file in one write.
say() {
  printf '%s\n' "$@" > "$dir/said"
  cat "$dir/said" >&7
}
# expect NAME PATTERN: fail unless a line of the output matches
expect() {
  waitout "$2"
  if ! grep -q "$2" "$dir/out"; then
    echo "== $1: no line matching $2"
    cat "$dir/out"
    fail=1
  fi
}

say "⎕FX'cb m' '⎕←''ran'',2↓m'" "⎕FX'bad m' '1÷0'" \
    "'M'⎕WC'TCPSocket' ('Event' ('Select' 'cb') ('TCPError' 'bad') ('Close' 1))"
say "⎕NQ'M' 'Select' 1 ⋄ ⎕NQ'M' 'Close' ⋄ ⎕NQ'M' 'Select' 2"
expect "callbacks run while the session waits" "^ran 2$"
# the Close queued above went at the prompt: this ⎕DQ ends with the next one
say "⎕NQ'M' 'Close' 3 ⋄ ⎕←'dq:',⎕DQ'M'"
expect "an event with action 1 is taken at the prompt" "^dq: #.M  Close  3 *$"
say "⎕NQ'M' 'Select' 4" "'typed ahead'"
expect "a line typed ahead" "^ran 4$"
# lineof PATTERN: the number of the output's first line that matches (none: empty)
lineof() { grep -n -m1 "$1" "$dir/out" | cut -d: -f1; }
typed=$(lineof "typed ahead") ran=$(lineof "^ran 4$")
if [ -z "$typed" ] || [ -z "$ran" ] || [ "$typed" -ge "$ran" ]; then
  echo "== a line typed ahead runs before the queued event"; cat "$dir/out"; fail=1
fi
say "⎕NQ'M' 'TCPError' ⋄ ⎕NQ'M' 'Select' 5"
expect "a callback's error suspends it" "DOMAIN ERROR"
say "'while suspended'"
expect "the session goes on" "while suspended"
sleep 0.3
if grep -q "^ran 5" "$dir/out"; then
  echo "== the event behind a suspended callback ran before it was cleared"; cat "$dir/out"; fail=1
fi
say "→"
expect "cleared, the event behind it runs" "^ran 5$"
say "⎕OFF"
wait "$pid"
exit $fail
