#!/usr/bin/env bash
# The screen after the session has written on the terminal, through a
# pseudo-terminal of 25 rows and 80 columns: the typed line that scrolled the
# form up a line is undone by one insert line and the top row, not by a whole
# redraw; once something the screen manager cannot follow has written there
# (a command's child process), the next show clears and draws it whole.
source "$(dirname "$0")/ptylib.sh" "$@"
cmd=$(ptycommand 25 80)
{
  # Time for the interpreter to start; each line typed after the prompt.
  sleep 2
  printf '%s\n' "⎕SM←2 3⍴(5 10⍴⎕A) 1 1 'OK' 25 1"
  sleep 1
  printf '%s\n' "r←⎕SR 2"
  sleep 1
  printf '\r'
  sleep 1
  printf '%s\n' "(⊂⍕r)⎕NPUT 'first.txt'"
  sleep 1
  printf '%s\n' "⎕SM[1;1]←⊂5 10⍴⌽⎕A"
  sleep 1
  printf '%s\n' "x←⎕SH 'true'"
  sleep 1
  printf '%s\n' "r←⎕SR 2"
  sleep 1
  printf '\r'
  sleep 1
  printf '%s\n' "(⊂⍕r)⎕NPUT 'second.txt'"
  sleep 1
  printf '%s\n' ')OFF'
  sleep 1
} | ptyrun "$cmd"
check first.txt '2 1 1  ER  0 0'
check second.txt '2 1 1  ER  0 0'
# The read after the typed line: rows 1 to 24 move down a line, the top row
# and the last (the typed line's) are written again.
scroll="${esc}[1;24r${esc}[1;1H${esc}[L${esc}[r${esc}[1;1HABCDEFGHIJ${esc}[25;1HOK${esc}[K"
if ! grep -qF "$scroll" screen.log; then
  echo "no one-line scroll for the read after the typed line"
  fail=1
fi
# Drawn whole twice: at the first ⎕SM and after ⎕SH.
clears=$(grep -o $'\e\[2J' screen.log | wc -l)
if [ "$clears" -ne 2 ]; then
  echo "the screen was drawn whole $clears times, expected 2"
  fail=1
fi
exit $fail
