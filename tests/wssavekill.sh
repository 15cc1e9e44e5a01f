#!/usr/bin/env bash
# )SAVE killed by kill -9 at random times: a session saves the same
# workspace over and over, each time with another generation of its data,
# and is killed part way.  The target is then always a whole image, the old
# one or a new one: it loads, its data is of one generation throughout, and
# it is never refused as " is not a ws.".  Nothing of the new image stays
# beside it once it is loaded again.  Bounded: a fixed number of rounds,
# each under a time-out.  QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")

# generation g: gen←g, and a large vector and nested items all made of g
gens() {
  echo ")WSID w"
  for g in $(seq "$1" "$2"); do
    echo "gen←$g ⋄ big←400000⍴gen ⋄ nest←(⍳300)⍴¨gen"
    echo ")SAVE -force"
  done
}
check="(gen∧.=big),(gen∧.=∊nest),(400000=⍴big),300=⍴nest"
gens 0 0 | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q > first.out 2>&1
if ! grep -q '^w\.vws saved ' first.out; then
  echo "== the first image was not saved:"; cat first.out; exit 1
fi
RANDOM=26
for round in $(seq 1 25); do
  gens $((round * 100)) $((round * 100 + 60)) > in.txt
  "${bin[@]}" "${D[@]}" -q < in.txt > run.out 2>&1 &
  pid=$!
  # somewhere in the first saves, which each take a few milliseconds
  sleep "0.$(printf '%03d' $((RANDOM % 400 + 20)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  out=$(printf '%s\n' "$check" | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q w 2>&1)
  if ! grep -q 'w\.vws saved ' <<< "$out" || ! grep -q '^1 1 1 1$' <<< "$out" ||
     grep -q 'is not a ws' <<< "$out"; then
    echo "== round $round: the target after the kill:"
    echo "$out"
    fail=1
  fi
  left=$(ls -A | grep -v -x -e w.vws -e first.out -e in.txt -e run.out)
  if [ -n "$left" ]; then
    echo "== round $round: left beside the workspace: $left"
    fail=1
  fi
done
exit $fail
