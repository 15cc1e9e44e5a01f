# Shared by ./build and tools/wintest.
# runtests label folder ctest-options...: runs ctest on a build folder; the
# names of the tests that failed join the list that closes the run
# ($QUOREL_TIMES), so that the last lines of a long log name them.
runtests() {
  local label=$1 dir=$2
  shift 2
  ctest --test-dir "$dir" "$@" && return 0
  {
    echo "failed in $label:"
    local f=$dir/Testing/Temporary/LastTestsFailed.log line
    [ -f "$f" ] || echo "  (no list)"
    [ -f "$f" ] && while IFS= read -r line || [ -n "$line" ]; do echo "  ${line#*:}"; done <"$f"
  } >>"${QUOREL_TIMES:-/dev/stderr}"
  return 1
}
