# Shared by ./build and tools/wintest.
# runtests label folder ctest-options...: runs ctest on a build folder; the
# names of the tests that failed join the list that closes the run
# ($QUOREL_TIMES), so that the last lines of a long log name them.  With
# RERUN_ALONE set (the Windows program's windows share one display), tests
# that failed run again one at a time, and only a failure alone counts.
runtests() {
  local label=$1 dir=$2 f=$2/Testing/Temporary/LastTestsFailed.log
  shift 2
  ctest --test-dir "$dir" "$@" && return 0
  if [ -n "${RERUN_ALONE:-}" ] && [ -f "$f" ]; then
    cp "$f" "$f.beside"
    if ctest --test-dir "$dir" --rerun-failed -j 1 --output-on-failure; then
      testlist "failed beside others in $label, passed alone:" "$f.beside"
      return 0
    fi
  fi
  testlist "failed in $label:" "$f"
  return 1
}
testlist() {  # heading, ctest's list of failed tests
  local line
  {
    echo "$1"
    [ -f "$2" ] || echo "  (no list)"
    [ -f "$2" ] && while IFS= read -r line || [ -n "$line" ]; do echo "  ${line#*:}"; done <"$2"
  } >>"${QUOREL_TIMES:-/dev/stderr}"
}
