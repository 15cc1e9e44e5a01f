#!/usr/bin/env bash
# The interpreter under a file size limit, started with the limit's signal at
# its default action, which ends a process: every write past the limit fails
# instead and the session goes on.  ⎕NPUT and ⎕FAPPEND report FILE FULL and
# ⎕NAPPEND, whose write comes up short, FILE SYSTEM NO SPACE, as on a full
# disk; the component file keeps the component appended before; )SAVE
# reports the failed write, the workspace saved before loads as it was, and
# no temporary file stays beside it.
#   fsizelimit.sh interpreter
set -u
. "$(dirname "$0")/pipedsession.sh"
printf '%s\n' "t←'c' ⎕FCREATE 0" '{}{⍵ ⎕FAPPEND t}¨⍳10' '⎕FUNTIE t' 'a←⍳10' ')SAVE w' | run > /dev/null
# room for the workspace and a little more, in 1024-byte blocks
limit=$(( $(stat -c %s w.vws) / 1024 + 16 ))
big="(1e6⍴'a')"
got=$( (ulimit -f $limit
        printf '%s\n' "{0::⎕DMX.EN ⋄ (⊂$big)⎕NPUT'put.txt'}0" \
          "n←'n.bin' ⎕NCREATE 0" "{0::⎕DMX.EN ⋄ $big ⎕NAPPEND n}0" '⎕NUNTIE n' \
          "t←'c' ⎕FTIE 0" '{}11 ⎕FAPPEND t' "{0::⎕DMX.EN ⋄ $big ⎕FAPPEND t}0" '⎕FUNTIE t' \
          ')LOAD w' 'b←1e6⍴⍳100' ')SAVE' "'alive'" |
          env --default-signal=XFSZ "${bin[@]}" -q 2>&1 | sed 's/^      //' | grep -v '^ *$' | grep -v ' saved ') )
want=$'21\n34\n21\nCan\'t save - write failed (disk full?).\nalive'
if [[ $got != "$want" ]]; then
  echo "== the limited session gave:"
  echo "$got"
  fail=1
fi
got=$(printf '%s\n' "t←'c' ⎕FTIE 0" '(⍳11)≡{⎕FREAD t ⍵}¨⍳11' '2↑⎕FSIZE t' '⎕FUNTIE t' ')LOAD w' 'a' '⎕NC ⊂,'"'b'" | run | grep -v ' saved ')
want=$'1\n1 12\n1 2 3 4 5 6 7 8 9 10\n0'
if [[ $got != "$want" ]]; then
  echo "== afterwards:"
  echo "$got"
  fail=1
fi
left=$(ls -A | grep -v -x -e c.vcf -e w.vws -e put.txt -e n.bin)
if [ -n "$left" ]; then
  echo "== left beside the workspace: $left"
  fail=1
fi
exit $fail
