#!/usr/bin/env bash
# ⎕SR with a mouse, through a pseudo-terminal (the key reader takes mouse
# reports only from a terminal): a click on a button field ends the read
# with 64 and the field under the mouse in items 7 to 9; a left click moves
# the cursor, but not as the first key; a click on no field of the read is
# no key; a mouse key in the exit list ends the read; on a terminal that
# does not tell its size, a read after the session has written its lines
# draws the screen again whole.  The results
# are written to files, since the terminal shows the screen as well.
source "$(dirname "$0")/ptylib.sh" "$@"
cmd=$(ptycommand 0 0)
{
  # Time for the interpreter to start.
  sleep 2
  printf '%s\n' "⎕SM←3 7⍴'Name:' 1 1 0 0 0 0 (8⍴'.') 1 7 0 0 0 0 'OK' 3 1 0 0 0 64" \
    "r←⎕SR 2 3 ⋄ (⊂⍕r)⎕NPUT 'button.txt' ⋄ (⊂⍕⍴r)⎕NPUT 'buttonshape.txt'"
  sleep 1
  # Typed "ab", a click on the label (no field of the read), then on OK.
  printf '%s' 'ab' "${esc}[<0;1;1M" "${esc}[<0;1;1m" "${esc}[<0;1;3M"
  sleep 1
  printf '%s\n' "⎕SM←3 7⍴'Name:' 1 1 0 0 0 0 (8⍴'.') 1 7 0 0 0 0 (8⍴'.') 2 7 0 0 0 0" \
    "r←⎕SR 2 3 ⋄ (⊂⍕r)⎕NPUT 'click.txt' ⋄ (⊂⊃⎕SM[3;1])⎕NPUT 'field.txt'"
  sleep 1
  # A first click does nothing; then x, a click on the second field's
  # fourth cell, y and Enter.
  printf '%s' "${esc}[<0;12;2M" 'x' "${esc}[<0;10;2M" "${esc}[<0;10;2m" 'y' $'\r'
  sleep 1
  printf '%s\n' "r←(⊂'ER' 'D3')⎕SR 2 3 ⋄ (⊂⍕r)⎕NPUT 'exit.txt'"
  sleep 1
  printf '%s' "${esc}[<2;8;1M"
  sleep 1
  printf '%s\n' ')OFF'
  sleep 1
} | ptyrun "$cmd"
check button.txt '2 1 3  D1  64  1 0  3 1 1'
check buttonshape.txt '9'
check click.txt '3 1 5  ER  0  1 1 '
check field.txt '...y....'
check exit.txt '2 1 1  D3  0  0 0  2 1 2'
# Each of the three reads follows the session's prompt: each clears the
# terminal and draws the whole screen.
clears=$(grep -o $'\e\[2J' screen.log | wc -l)
if [ "$clears" -lt 3 ]; then
  echo "the screen was drawn whole $clears times, expected at least 3"
  fail=1
fi
exit $fail
