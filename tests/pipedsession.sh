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
