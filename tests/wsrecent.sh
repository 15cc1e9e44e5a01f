#!/usr/bin/env bash
# The workspaces loaded and saved go to the front of the recent-workspace list
# in the settings file, which each run here keeps in its scratch directory.
# QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
. "$(dirname "$0")/pipedsession.sh"
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
export INIFILE=$dir/settings

# session NAME LINES...: run the lines in one process.
session() {
  local name=$1
  shift
  out=$(printf '%s\n' "$@" | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q 2>&1)
  local code=$?
  if [ $code != 0 ]; then
    echo "== $name: exit code $code"
    echo "$out"
    fail=1
  fi
}
# expect NAME LIST: the stored list, one "files\last_wsN=name" a line, with
# the scratch directory as D.
expect() {
  got=$(grep -i '^files\\last_ws' "$INIFILE" 2>/dev/null | sed "s#$dir#D#g")
  if [ "$got" != "$2" ]; then
    echo "== $1: the list reads"
    echo "$got"
    echo "== expected"
    echo "$2"
    echo "== the session's output"
    echo "$out"
    fail=1
  fi
}

session "save y, save x, load y, save x" ")SAVE $dir/y" ')CLEAR' ")SAVE $dir/x" ")LOAD $dir/y" ")SAVE $dir/x -force"
expect "the last save heads the list, the entry it names moves" 'files\last_ws0=D/x.vws
files\last_ws1=D/y.vws'

# A save or load that fails, or is refused, leaves the list as it was.
session "failures" ')CLEAR' ")SAVE $dir/nodir/z" ")LOAD $dir/nosuch" ')SAVE' ")SAVE $dir/y" ")LOAD $dir/settings"
expect "failed saves and loads add nothing" 'files\last_ws0=D/x.vws
files\last_ws1=D/y.vws'

# )XLOAD and a plain )SAVE under the name loaded count too.
session "xload, plain save" ")XLOAD $dir/x" ")LOAD $dir/y" ')SAVE'
expect "the plain save puts its name first" 'files\last_ws0=D/y.vws
files\last_ws1=D/x.vws'

# The list holds as many names as the setting says.
printf 'files\\file_stack_size=2\n' > "$INIFILE"
session "three saves" ")SAVE $dir/a" ")SAVE $dir/b" ")SAVE $dir/c"
expect "the oldest name drops off a full list" 'files\last_ws0=D/c.vws
files\last_ws1=D/b.vws'
exit $fail
