#!/usr/bin/env bash
# ⎕SR under ⎕RTL: when no key comes the read ends after the time-out,
# reporting 32 (36 when the value typed so far is invalid) and no key; its
# result given back as the context (item 5 holds 32) goes on in the same
# place and insert mode, and a calculator entry under way goes on from its
# digits, but not once the workspace has been cleared.  The input stays open while the interpreter waits,
# as a terminal's would (for a Windows program, through a pipe it can look
# into: pipefeed's).  QUOREL_DFLAGS=<letters> passes -D<letters>.
#   screenwait.sh [emulator pipefeed] interpreter
set -uo pipefail
bin=("$@")
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
actual=$({
  printf '%s\n' "⎕SM←2 7⍴'abc' 1 1 0 0 0 0 0 2 1 0 5 5 0" '⎕RTL←1' '⎕SR 1'
  # Time for the interpreter to start, as well as for the time-out.
  sleep 5
  # A minus sign alone is no number.
  printf '%s' '⎕SR 2' $'\n' '-'
  sleep 3
  printf '%s\n' '' '⎕SM[;1]' "⎕SM←1 3⍴'abc   ' 1 1" "r←(('ER' 'QT')(1 1 2 'IN'))⎕SR 1"
  sleep 3
  # Without 32 in item 5 the read starts afresh, in overtype.
  printf '%s\n' 'r' "(('ER' 'QT')(r⊣r[5]←0))⎕SR 1" 'X' '⎕SM[1;1]' "r←(('ER' 'QT')(1 1 2 'IN'))⎕SR 1"
  sleep 3
  printf '%s\n' '⎕RTL←0' "(('ER' 'QT')r)⎕SR 1" 'Y' '⎕SM[1;1]'
  # A calculator entry under way goes on from its digits: 12. then 5 is 12.5.
  printf '%s\n' '⎕RTL←1' "⎕SM←1 7⍴0 1 1 0 8 52 8192" 'r←⎕SR 1'
  printf '%s' '12.'
  sleep 3
  printf '%s\n' '' '⊃⎕SM[1;1]' '⎕RTL←0' "(('ER' 'QT')r)⎕SR 1" '5' '⊃⎕SM[1;1]'
  # An entry left by a read in a workspace that has since been cleared is
  # not taken up: 5 starts afresh.
  printf '%s\n' '⎕RTL←1' 'r←⎕SR 1'
  printf '%s' '3.'
  sleep 3
  printf '%s\n' '' 'r' ')CLEAR' "⎕SM←1 7⍴3 1 1 0 8 52 8192" "(('ER' 'QT')(1 1 8 '' 32 0))⎕SR 1" '5' '⊃⎕SM[1;1]'
} | "${bin[@]}" "${D[@]}" -q +s TERM=vt100 2>&1)
# The minus sign typed over the field's first cell stays as typed: "-   0".
expected=$(printf '%s\n' '      ' '      ' '      ' '1 1 1    32 0' '      ' '2 1 2    36 1' '      ' '      ' \
  ' abc   -   0  ' '      ' '      ' '      ' '1 1 2    32 0' '      ' '1 1 3  ER  0 1' '      ' ' aXc    ' \
  '      ' '      ' '      ' '1 1 3  ER  0 1' '      ' ' aYXc   ' '      ' '      ' '      ' \
  '      ' '      ' '12' '      ' '      ' '1 1 8  ER  0 1' '      ' '12.5' \
  '      ' '      ' '      ' '      ' '1 1 8    32 1' '      ' 'clear ws' '      ' '      ' '1 1 8  ER  0 1' \
  '      ' '5' '      ')
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
  exit 1
fi
