#!/usr/bin/env bash
# )CONTINUE saves the workspace as CONTINUE and ends the process: nothing
# typed after it runs.  The next process started on CONTINUE has the
# workspace's names and functions, and CONTINUE for its identification; it
# was saved while it ran, so it starts with an empty state indicator and
# without running its ⎕LX, as )LOAD and )XLOAD of it do.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")

first=$(printf '%s\n' "v←42 ⋄ ⎕FX 'r←sq y' 'r←y×y'" "⎕LX←'⎕←''LX ran'''" "⎕FX 'stop' '÷0'" 'stop' ')CONTINUE' \
  "'after the end'" |
  timeout -k 10 60 "${bin[@]}" "${D[@]}" -q 2>&1)
code=$?
if [ "$code" != 0 ] || ! grep -q '^CONTINUE\.vws saved ' <<< "$first" || grep -q 'after the end' <<< "$first" ||
   [ ! -f CONTINUE.vws ]; then
  echo "== )CONTINUE did not save and end (exit code $code):"
  echo "$first"
  fail=1
fi

# The load's message comes on standard output, before the session's lines.
second=$(printf '%s\n' 'v,sq 3' ')WSID' '⍴⎕SI' | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q CONTINUE 2>/dev/null)
# the lines it wrote, without the prompts
got=$(echo "$second" | grep -v '^ *$' | sed -E 's/ saved .*$/ saved/; s#[^ ]*/CONTINUE\.vws#CONTINUE.vws#')
want="CONTINUE.vws saved
42 9
is CONTINUE.vws
0"
if [ "$got" != "$want" ]; then
  echo "== the workspace started on CONTINUE:"
  echo "$second"
  fail=1
fi

# A plain save of the same workspace, suspended again, keeps its state
# indicator and runs its ⎕LX when started or loaded; )XLOAD never runs it.
# Each row: the workspace the process starts on, a line typed, what follows.
printf '%s\n' ')XLOAD CONTINUE' 'stop' ')SAVE plain' | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q >/dev/null 2>&1
for row in "CONTINUE||0" "|)LOAD CONTINUE|0" "|)XLOAD CONTINUE|0" "|⎕LOAD 'CONTINUE'|0" "plain||LX ran 1" \
           "|)LOAD plain|LX ran 1" "|)XLOAD plain|1"; do
  IFS='|' read -r start cmd want <<< "$row"
  args=()
  [ -n "$start" ] && args=("$start")
  got=$(printf '%s\n' "$cmd" '⍴⎕SI' | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q "${args[@]}" 2>/dev/null |
        grep -v '^ *$' | grep -v ' saved ' | tr '\n' ' ')
  if [ "$got" != "$want " ]; then
    echo "== started on '$start', then '$cmd': got '$got', want '$want'"
    fail=1
  fi
done

# A name the start-up load refuses is reported there too, and the session
# starts clear.
long=$(printf 'z%.0s' $(seq 300))
for row in "nosuch|ws not found" "$long|name too long"; do
  name=${row%%|*} msg=${row#*|}
  third=$(printf '%s\n' '⎕WSID' | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q "$name" 2>/dev/null)
  got=$(echo "$third" | grep -v '^ *$')
  if [ "$got" != "$msg"$'\n'"CLEAR WS" ]; then
    echo "== the session started on ${name:0:20}:"
    echo "$third"
    fail=1
  fi
done
exit $fail
