#!/usr/bin/env bash
# Piped input that a transcript cannot spell: NUL and other control bytes,
# overlong encodings of NUL, and a script file that ends without a line feed.
#
# Each case names what it shows, the exit code it expects, the input bytes as
# a printf format and the interpreter's options; the expected output follows
# on standard input.  A NUL written by the interpreter shows as ^@, trailing
# blanks are not compared (a prompt shows as an empty line), nor is the
# prompt at which the input ends.  QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
in=$dir/input
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
status=0

# expect NAME EXIT INPUT OPTIONS...: the input is standard input and the file $in.
expect() {
  local name=$1 want=$2
  printf "$3" > "$in"
  shift 3
  local expected actual code
  expected=$(cat)
  "${bin[@]}" "$@" < "$in" > "$dir/output" 2>&1
  code=$?
  actual=$(sed 's/\x0/^@/g; s/ *$//' "$dir/output")
  if [ "$actual" != "$expected" ]; then
    echo "== $name"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
    status=1
  fi
  if [ "$code" != "$want" ]; then
    echo "== $name: exit code $code, expected $want"
    status=1
  fi
}

expect "a NUL byte damages its line, not the input" 0 '1\n2\0003\n4\n' "${D[@]}" -q <<'END'

1

SYNTAX ERROR: Invalid token
      2 ^@3
        ∧

4
END

expect "without -q the damaged line ends the run as an error" 2 '1\n2\0003\n4\n' "${D[@]}" <<'END'

1

SYNTAX ERROR: Invalid token
      2 ^@3
        ∧
END

expect "with -a an illegal control byte reads as NUL" 0 '1\n2\0013\n4\n' "${D[@]}" -q -a <<'END'

1

SYNTAX ERROR: Invalid token
      2 ^@3
        ∧

4
END

expect "without -a an illegal control byte is skipped" 0 '1\n2\0013\n4\n' "${D[@]}" -q <<'END'

1

23

4
END

for nul in '\xC0\x80' '\xE0\x80\x80' '\xF0\x80\x80\x80'; do
  expect "the overlong NUL $nul" 0 "1+1\n$nul\n2+2\n" "${D[@]}" -q <<'END'

2

SYNTAX ERROR: Invalid token
      ^@
      ∧

4
END
done

expect "an overlong NUL read by ⍞ is a character of the line" 0 'x←⍞\na\xC0\x80b\nx\n2+2\n' "${D[@]}" -q <<'END'


a^@b

4
END

# A script is read only when its name is the third argument: no -D switch.
expect "a script's last line without a line feed" 0 '#!quorel -script\n1+2\n⎕←2' -script "$in" <<'END'
3
2
END

# The #! line is skipped through the key reader's buffer, also when it is
# longer than the buffer; the lines after it are all read.
long=$(printf 'x%.0s' {1..5000})
expect "a #! line longer than a buffer" 0 "#!quorel -script $long\\n1+2\\n⎕←⍴⍞\\nabcd\\n" -script "$in" <<'END'
3
4
END

# A file given as standard input is read in the encoding its byte-order mark
# names; CR, CR LF and LF all end a line.
while read -r what bytes; do
  expect "$what" 0 "$bytes" "${D[@]}" -q <<'END'

3

END
done <<'CASES'
UTF-16LE \xff\xfe1\x00+\x002\x00\n\x00
UTF-16BE \xfe\xff\x001\x00+\x002\x00\n
UTF-32LE \xff\xfe\x00\x001\x00\x00\x00+\x00\x00\x002\x00\x00\x00\n\x00\x00\x00
UTF-32BE \x00\x00\xfe\xff\x00\x00\x001\x00\x00\x00+\x00\x00\x002\x00\x00\x00\n
UTF-8 \xef\xbb\xbf1+2\n
UTF-16LE,CR-LF \xff\xfe1\x00+\x002\x00\r\x00\n\x00
CASES

expect "CR ends a line and the character after it starts the next" 0 'x\xe2\x86\x901\ry\xe2\x86\x902\r\nx+y\rx\n' "${D[@]}" -q <<'END'



3

1
END

# A high surrogate joins only a low surrogate that follows it; before any
# other unit it is a character of its own, and that unit is read next.
expect "UTF-16 surrogates" 0 '\xff\xfe\x95\x23U\x00C\x00S\x00 \x00\x27\x00\x3d\xd8\x00\xde\x27\x00\n\x00\x95\x23U\x00C\x00S\x00 \x00\x27\x00\x3d\xd8a\x00\x27\x00\n\x00' "${D[@]}" -q <<'END'

128512

55357 97

END

exit $status
