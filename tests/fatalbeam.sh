#!/usr/bin/env bash
# 1300⌶ ends the process as an internal fault does: the report with the code
# it was given, a crash file of the workspace, exit code 3, and nothing typed
# after it runs.  Arguments that are no code are refused and the session goes on.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
export APLCORENAME="$dir/core*"

# code LINES...: the lines as the whole input; the report in $err, the exit code in $code.
crash() {
  err=$(printf '%s\n' "$@" | timeout -s KILL 60 "${bin[@]}" "${D[@]}" -q 2>&1 >"$dir/out")
  code=$?
  out=$(sed 's/^      //' "$dir/out" | grep -v '^ *$')
}
expect() {
  if ! eval "$2"; then
    echo "== $1"
    echo "exit code $code; output:"
    echo "$out"
    echo "report:"
    echo "$err"
    fail=1
  fi
}

crash "1+1" "1300⌶5" "'after'"
expect "the code in the report, exit code 3, nothing after it" \
  '[ "$code" = 3 ] && grep -q "^Syserror: 5 " <<< "$err" && [ "$out" = 2 ]'
expect "the crash file written and named in the report" \
  '[ -s "$dir/core1" ] && grep -qF "An aplcore file \"$dir/core1\" has been created." <<< "$err"'
expect "the crash file holds the report" 'grep -qa "Syserror: 5 " "$dir/core1"'

# From inside a function: the stack trace names it; a code of its own.
crash "⎕FX 'f' '1300⌶999'" "f" "'after'"
expect "a function's call, code 999" \
  '[ "$code" = 3 ] && grep -q "^Syserror: 999 " <<< "$err" && grep -qF "!#.f[1] 1300⌶999!" <<< "$err" && [ -s "$dir/core2" ]'

# No code: refused, and the session goes on.
crash "1300⌶'a'" "1300⌶1 2" "1300⌶2.5" "1(1300⌶)5" "'after'"
expect "arguments that are no code" '[ "$code" = 0 ] && [ ! -e "$dir/core3" ] && [ "$out" = "DOMAIN ERROR: Invalid right argument
1300⌶'"'"'a'"'"'
    ∧
DOMAIN ERROR: Invalid right argument
1300⌶1 2
    ∧
DOMAIN ERROR: Invalid right argument
1300⌶2.5
    ∧
SYNTAX ERROR: The function does not take a left argument
1(1300⌶)5
 ∧
after" ]'
exit $fail
