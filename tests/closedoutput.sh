#!/usr/bin/env bash
# Session output into a pipe whose reader has gone ends the process, as it
# would any program: by the signal, or with exit code 1 where the signal is
# ignored.  The session prints without end; a reader that never stops it
# would leave the interpreter running until the time-out (exit code 124).
#
# Each case: what it shows, how SIGPIPE is set for the interpreter, where its
# errors go (the same pipe makes them the session's output) and the exit code.
set -uo pipefail
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
cat > "$dir/input" <<'END'
⎕FX 'f' 'L:⎕←''0123456789''' '→L'
f
END
status=0

expect() {
  local name=$1 signal=$2 errors=$3 want=$4 code
  if [ "$errors" = pipe ]; then
    timeout 120 env "$signal" "${bin[@]}" "${D[@]}" -q < "$dir/input" 2>&1 | head -c 100 > "$dir/seen"
  else
    timeout 120 env "$signal" "${bin[@]}" "${D[@]}" -q < "$dir/input" 2> "$dir/errors" | head -c 100 > "$dir/seen"
  fi
  code=${PIPESTATUS[0]}
  if [ "$code" != "$want" ]; then
    echo "== $name: exit code $code, expected $want"
    status=1
  fi
  if ! grep -q 0123456789 "$dir/seen"; then
    echo "== $name: no output came before the reader went"
    status=1
  fi
}

expect "standard output: the signal ends it" --default-signal=PIPE file 141
expect "standard output, signal ignored: exit code 1" --ignore-signal=PIPE file 1
expect "errors on the same pipe: the signal ends it" --default-signal=PIPE pipe 141
expect "errors on the same pipe, signal ignored: exit code 1" --ignore-signal=PIPE pipe 1
exit $status
