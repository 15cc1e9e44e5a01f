# Sourced by the scripts that drive the interpreter through a pipe, with the
# interpreter's command line as their arguments: a scratch directory made
# current and removed at exit, run, which gives the session's output without
# its prompts and blank lines, and fail, the script's result.
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
run() { "${bin[@]}" -q 2>&1 | sed 's/^      //' | grep -v '^ *$'; }
fail=0

# A session reading a pipe that stays open: fifostart TIMEOUT-OPTIONS...
# starts the interpreter (its options in D) under timeout with those
# options, reading $dir/in and writing $dir/out, its process in pid and the
# pipe's writing end on descriptor 7; waitout PATTERN waits until a line of
# its output matches (15 s at most).
fifostart() {
  [ -p "$dir/in" ] || mkfifo "$dir/in"
  # Emptied here, not by the started process's own redirection, which may
  # come after waitout has read the last session's output.
  : > "$dir/out"
  timeout "$@" "${bin[@]}" "${D[@]}" -q < "$dir/in" > "$dir/out" 2>&1 &
  pid=$!
  exec 7> "$dir/in"
}
waitout() {
  for ((i = 0; i < 150; i++)); do
    grep -q "$1" "$dir/out" && return
    sleep 0.1
  done
}
