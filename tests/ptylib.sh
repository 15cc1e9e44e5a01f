# Shared by the scripts that drive the interpreter through a pseudo-terminal
# (util-linux script), sourced with the program and its arguments: the
# script then runs in a new temporary folder.  QUOREL_DFLAGS=<letters>
# passes -D<letters>.  ptycommand ROWS COLS is the session's command on a
# terminal of that size (0 0: one that does not tell it); ptyrun COMMAND runs
# it with the session's input from stdin and what the terminal received in
# screen.log; check FILE TEXT compares a result file, carriage returns
# dropped, and sets fail.
set -uo pipefail
bin=("$@")
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
command -v script >/dev/null || { echo "no script command: skipped"; exit 0; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
esc=$'\e'
fail=0
ptycommand() { echo "stty rows $1 cols $2; exec $(printf '%q ' "${bin[@]}" "${D[@]}" -q +s TERM=vt100)"; }
ptyrun() { script -qfec "$1" screen.log >/dev/null 2>&1; }
check() {
  local got
  got=$(tr -d "\r" < "$1" 2>/dev/null)
  if [ "$got" != "$2" ]; then
    echo "$1: got [$got], expected [$2]"
    fail=1
  fi
}
