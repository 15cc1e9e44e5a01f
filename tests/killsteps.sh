# Sourced by the crash tests, with the interpreter's command line as their
# arguments: a scratch directory made current and removed at exit; run,
# which gives the session's output without its prompts, blank lines and the
# editor's line numbers; fail, the script's result.
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
# A run that ends otherwise than whole says so: its checks print nothing
# when all is well, and must not pass because it never ran.
run() {
  "${bin[@]}" -q 2>&1 | sed 's/^      //' | grep -v '^ *$' | grep -v '^\[[0-9]*\] *$'
  local s=${PIPESTATUS[0]}
  ((s == 0)) || echo "the interpreter ended with $s"
}
fail=0

# killsteps LABEL runs the interpreter on
# the input that the caller's killinput K prints (it may also lay out the
# files the run uses), killed just before its K-th write or flush, for
# K = 1, 2, ... four runs at a time, until a run ends by itself; end is then
# that K.  A run that ends otherwise than killed or whole fails the test.
# Wine now and then fails to start a process, which then ends at once with
# status 1 and not even a prompt: such a run is made once more.
killed() {
  killinput "$1" > "in$1"
  local st
  for _ in 1 2; do
    QUOREL_KILLAT=$1 "${bin[@]}" -q < "in$1" > "out$1" 2>&1 &
    wait $! 2> /dev/null
    st=$?
    [[ $st -eq 1 && ! -s out$1 ]] || break
  done
  echo $st > "st$1"
}
killsteps() {
  local k=1 i st
  end=0
  while ((!end)); do
    for ((i = k; i < k + 4; i++)); do killed $i & done
    wait
    for ((i = k; i < k + 4; i++)); do
      st=$(cat "st$i")
      if [[ $st -eq 0 ]]; then ((end)) || end=$i
      elif [[ $st -ne 137 ]] || ((end)); then echo "$1, step $i: exit $st"; cat "out$i"; fail=1; end=$i; fi
    done
    k=$((k + 4))
  done
}
