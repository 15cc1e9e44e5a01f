#!/usr/bin/env bash
# Ctrl-C while a function loops over lines that read no array: the loop
# stops at its next line with the weak interrupt, event 1002, reported as an
# empty message line and the function's name and line; ⎕TRAP code 1000 takes
# it, code 0 does not; the request is taken once, and the session goes on.
# Every run is bounded by timeout -s KILL: a loop that never stops fails.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")

# intr NAME EXPECTED START LINES...: f defined (it writes go, then loops on
# lines 2 and 3), START run, SIGINT once go has come out, then LINES.  The
# output is compared without its prompt lines (empty lines stay), the line
# the loop stopped at written as n.
intr() {
  local name=$1 expected=$2 start=$3
  shift 3
  fifostart -s KILL 20
  printf '%s\n' "⎕FX 'f' '⎕←''go''' ':While 1' ':EndWhile'" "$start" >&7
  waitout '^go$'
  sleep 0.2
  kill -INT $pid
  printf '%s\n' "$@" >&7
  exec 7>&-
  wait $pid
  local got
  got=$(grep -vx '      ' "$dir/out" | sed 's/^f\[[23]\]/f[n]/')
  if [ "$got" != "$expected" ]; then
    echo "== $name:"
    cat "$dir/out"
    echo "== expected"
    echo "$expected"
    fail=1
  fi
}

intr "the loop stops at its next line" "f
go

f[n]
1002
0
f[n]*
4" f '⎕EN' '⍴⎕DMX.EM' ')SI' '→' '2+2'
intr "a trap of 1000 takes it" "f
go
1002
4" "⎕TRAP←1000 'E' '⎕EN' ⋄ f" '→' '2+2'
intr "a trap of 0 does not" "f
go

f[n]
1002" "⎕TRAP←0 'E' '⎕EN' ⋄ f" '⎕EN'
exit $fail
