#!/usr/bin/env bash
# A component file that cannot grow: the interpreter runs under a file size
# limit (its signal ignored, so writes past the limit fail or come up short)
# and appends, drops and replaces until an update fails.  Whichever write
# failed (a component, an index block, a free node, the header or a journal
# record), the update reports FILE FULL, and the next tie without the limit
# reads every component and a forced ⎕FCHK finds no damage.  For journaling
# levels 0, 1 and 3, the limit falling at different places.  Under an
# emulator (Wine) the limit reaches the Windows program as a full disk
# (ERROR_DISK_FULL), which it reports as FILE SYSTEM NO SPACE.
#   cffull.sh [emulator] interpreter
set -u
. "$(dirname "$0")/pipedsession.sh"
full='FILE FULL'
((${#bin[@]} > 1)) && full='FILE SYSTEM NO SPACE'
updates="⎕FX 'Go;i' ':Trap 0' ':For i :In ⍳100000' '{}(⍳i)⎕FAPPEND t' '{}⎕FDROP t 1' '{}(⍳i)⎕FREPLACE t,¯1+2⊃⎕FSIZE t' ':EndFor' ':Else' '⍞←⊃⎕DM' ':EndTrap'"
readall="⎕FX 'r←All' 'r←0' ':Trap 0' 'r←≢{⎕FREAD t ⍵}¨n[1]+¯1+⍳-/n[2 1]' 'r←r=-/n[2 1]' ':EndTrap'"
for pad in 0 5 17 40 100 333; do
  for level in 0 1 3; do
    rm -f s.vcf
    printf '%s\n' "t←'s' ⎕FCREATE 0" "('J' $level)⎕FPROPS t" "{}(⍳$pad)⎕FAPPEND t" "{}{⍵ ⎕FAPPEND t}¨⍳30" '⎕FUNTIE t' | run > /dev/null
    size=$(stat -c %s s.vcf)
    # the limit in 1024-byte blocks: room for a few updates past the file
    got=$( (trap '' XFSZ; ulimit -f $(( (size + 1023) / 1024 + 1 )); printf '%s\n' "t←'s' ⎕FTIE 0" "$updates" 'Go' | run) )
    want="Go"$'\n'"$full"
    if [[ $got != "$want" ]]; then
      echo "pad $pad level $level: the limited run gave: $got"
      fail=1
    fi
    got=$(printf '%s\n' "t←'s' ⎕FTIE 0" 'n←⎕FSIZE t' "$readall" 'All' '⎕FUNTIE t' "⍴'FORCE' ⎕FCHK 's'" | run)
    want=$'All\n1\n0'
    if [[ $got != "$want" ]]; then
      echo "pad $pad level $level: afterwards: $got"
      fail=1
    fi
  done
done
exit $fail
