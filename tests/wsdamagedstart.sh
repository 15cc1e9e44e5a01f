#!/usr/bin/env bash
# A workspace named on the command line whose names are damaged: one bit of
# a symbol node's kind word flipped (a system variable's number, the thread
# flag of its tree, its name class).  The start-up load refuses it with
# "NAME is not a ws." and a clear workspace, or loads it whole; either way the
# session goes on, the next )LOAD works and so does what it loaded.
#
# The interpreter itself saves the workspace and writes the damaged copies:
# each named node (more than 6 words, kind 1) gets one flip, the bits taken
# in turn.  QUOREL_DFLAGS=<letters> passes -D<letters>.
set -uo pipefail
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
D=()
[ -n "${QUOREL_DFLAGS:-}" ] && D=("-D${QUOREL_DFLAGS}")
status=0

cat > "$dir/make" <<END
v←⍳10 ⋄ t←'text' 'more' ⋄ n←⎕NS ⍬ ⋄ n.x←⊂'inner' ⋄ n.⎕IO←0
f←⎕FX 'r←sq y' 'r←y×y'
f←⎕FX 'r←a pow b;t' 't←a' 'r←t*b'
dfn←{⍺+⍵×2} ⋄ der←+/
)SAVE $dir/base
tie←'$dir/base.vws' ⎕NTIE 0 ⋄ size←⎕NSIZE tie
b←⎕NREAD tie 83 size 0 ⋄ w←⎕NREAD tie 323 (size÷4) 0 ⋄ ⎕NUNTIE tie
⍝ the byte offsets of the named nodes, from the heap's first record (byte 1072) on
nodes←{s←w[⍵] ⋄ s=0:⍬ ⋄ (((s<¯6)∧1=16|w[⍵+4])/4×⍵-1),∇ ⍵+2×|s}
at←nodes 1+1072÷4
⍝ the image with bit ⍵ of the kind word of the node at byte ⍺ flipped
flip←{i←17+⍺+⌊⍵÷8 ⋄ u←(8⍴2)⊤256|b[i] ⋄ u[8-8|⍵]←~u[8-8|⍵] ⋄ u←2⊥u ⋄ c←b ⋄ c[i]←u-256×u>127 ⋄ c}
k←0 ⋄ write←{k+←1 ⋄ t←('$dir/v',(⍕k),'.vws') ⎕NCREATE 0 ⋄ ⍵ ⎕NAPPEND t 83 ⋄ ⎕NUNTIE t}
z←write¨at flip¨(⍴at)⍴6 11 12 13 14 15
k
)OFF
END
made=$("${bin[@]}" "${D[@]}" -q < "$dir/make" 2>&1)
count=$(ls "$dir"/v*.vws 2>/dev/null | wc -l)
if [ "$count" -lt 40 ]; then
  echo "== the damaged images were not made ($count):"
  echo "$made"
  exit 1
fi

# what a session does with the names it loaded, each error trapped
use="z←{0::0 ⋄ ⍎⍵}¨'z←⎕NL⍳10' 'z←n.⎕NL⍳10' 'z←⍎¨↓⎕NL 2 9' 'z←sq 3' 'z←3 dfn 4' 'aa←1' 'n.q←3' '⎕EX''v'' ''sq'''"
refused=0
loaded=0
# grep -q reads the output from a here-string: fed through a pipe, its early
# exit would fail the writer under pipefail
for f in "$dir"/v*.vws; do
  out=$(printf '%s\n)LOAD %s/base\nsq 3\n2 pow 10\n' "$use" "$dir" | timeout -k 10 60 "${bin[@]}" "${D[@]}" -q "$f" 2>&1)
  code=$?
  if grep -qxF "$f is not a ws." <<< "$out"; then
    refused=$((refused + 1))
  elif grep -q "^$f saved " <<< "$out"; then
    loaded=$((loaded + 1))
  else
    echo "== $(basename "$f"): neither loaded nor refused"
    status=1
  fi
  if [ "$code" != 0 ] || ! grep -q "^$dir/base.vws saved " <<< "$out" || ! grep -q '^9$' <<< "$out" ||
     ! grep -q '^1024$' <<< "$out"; then
    echo "== $(basename "$f"): exit code $code, the session did not go on:"
    echo "$out"
    status=1
  fi
done
# both ways are taken: some flips change nothing that matters
if [ "$refused" = 0 ] || [ "$loaded" = 0 ]; then
  echo "== refused $refused, loaded $loaded"
  status=1
fi
exit $status
