#!/usr/bin/env bash
# Typing a date in a ⎕SR field: the cursor passes over the literal columns
# of the field's mask, so that the digits alone make the date; a field that
# is cleared by the first key gets the literals back as the cursor passes
# them.  The masks come from a format table made here.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '%s\n' 'D: Sunday Monday Tuesday Wednesday Thursday Friday Saturday' \
  'M: January February March April May June July August September October November December' \
  'F0: DD/MM/YYYY' 'F1: (YYYY-MM-DD)' 'F2: D*/M*/YY' > "$dir/default.VFT"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
actual=$(printf '%s\n' \
  "⎕SM←1 6⍴0 1 1 0 10 90" "(('ER' 'QT')(1 1 1))⎕SR 1" 31122001 '⊃⎕SM[1;1]' \
  "⎕SM←1 7⍴1 1 1 0 10 90 65536" "(('ER' 'QT')(1 1 1))⎕SR 1" 29022000 '⊃⎕SM[1;1]' \
  "⎕SM←1 6⍴1 1 1 0 12 91" "(('ER' 'QT')(1 1 2))⎕SR 1" 20011231 '⊃⎕SM[1;1]' \
  "⎕SM←1 7⍴1 1 1 0 10 90 65536" "(('ER' 'QT')(1 1 1))⎕SR 1" 31022001 \
  | "${bin[@]}" "${D[@]}" -q +s TERM=vt100 "APLFMT=$dir" 2>&1)
# The last date is no date: ER only beeps, and the read ends with the input.
expected=$(printf '%s\n' '      ' '      ' '1 1 10  ER  0 1' '      ' '37255' \
  '      ' '      ' '1 1 10  ER  0 1' '      ' '36584' \
  '      ' '      ' '1 1 11  ER  0 1' '      ' '37255' \
  '      ' '      ' '1 1 10    0 1' '      ')
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
  exit 1
fi
