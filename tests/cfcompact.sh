#!/usr/bin/env bash
# A component file without a journal compacts at once, each used byte moved
# once: killed just before any write or flush of its ⎕FRESIZE, it may be left
# damaged.  ⎕FCHK then says so, and a checksummed file's 'REPAIR' finds every
# component again (the blocks are small next to the holes they slide over,
# so none is ever half way between its two places): afterwards each reads
# back as it was, the access matrix too, and the file takes new updates.
# A file that ⎕FCHK finds sound must read back whole.  A file without
# checksums cannot be repaired: 'REPAIR' refuses it.
#   cfcompact.sh [emulator] interpreter   (one that honours QUOREL_KILLAT=k)
set -u
. "$(dirname "$0")/killsteps.sh"

# What a file holds: its numbers, components and access matrix.
snap=$(cat <<'EOF'
∇ r←Snap;n
n←⎕FSIZE 1
r←n[1 2],({⎕FREAD 1 ⍵}¨n[1]+¯1+⍳-/n[2 1]),⊂⎕FRDAC 1
∇
EOF
)
# The file f against the state S: what is wrong with it, or nothing.  A
# damaged file (counted in d) is repaired first, when it has checksums.
check=$(cat <<'EOF'
∇ r←S Check f;c
r←''
c←⎕FCHK f
:If 0≠≢c
  d+←1
  :If ~sums
    :Trap 0
      {}'REPAIR'⎕FCHK f
      r←'a file without checksums repaired'
    :Else
      r←((⎕DM[1]≢⊂'DOMAIN ERROR')∨⎕DMX.Message≢'File not checksummed')/⊃⎕DM
    :EndTrap
    :Return
  :EndIf
  c←'REPAIR'⎕FCHK f
  :If 0≠≢c
    r←'repair left ',⍕c
    :Return
  :EndIf
:EndIf
f ⎕FTIE 1
:Trap 0
  :If S≢Snap
    r←'differs from the file before'
  :Else
    {}{(⍵⍴⍵)⎕FAPPEND 1}¨100×⍳3
    {}⎕FDROP 1 ¯3
    r←(S≢Snap)/'differs after updates'
  :EndIf
:Else
  r←⊃⎕DM
:EndTrap
⎕FUNTIE 1
:If (0=≢r)∧sums
  r←(0≠≢'FORCE'⎕FCHK f)/'damaged after updates'
:EndIf
∇
EOF
)

for sums in 1 0; do
  mkdir "$dir/$sums" && cd "$dir/$sums" || exit 1
  # One large component first, many small ones after it, an access matrix;
  # then holes: the large one dropped, others replaced by shorter values.
  printf '%s\n' "'f0'(⎕FCREATE⍠('J' 0)('C' $sums))1" '{}(5000⍴0.5)⎕FAPPEND 1' '{}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳150' \
    '(2 3⍴0 ¯1 0 9 1 0)⎕FSTAC 1' '{}⎕FDROP 1 1' "{}{(⍵⍴'x')⎕FREPLACE 1 ⍵}¨3×⍳45" '⎕FUNTIE 1' | run > /dev/null
  printf '%s\n' "$snap" "'f0'⎕FTIE 1" 'S←Snap' '⎕FUNTIE 1' "'ref'⎕FCREATE 1" '{}(⊂S)⎕FAPPEND 1' '⎕FUNTIE 1' | run > ref.out
  if [[ -s ref.out ]]; then echo "sums $sums, the file before compaction:"; cat ref.out; fail=1; continue; fi
  # Killed at the k-th write or flush.
  killinput() {
    cp f0.vcf "f$1.vcf"
    printf '%s\n' "'f$1'⎕FTIE 1" '⎕FRESIZE 1' '⎕FUNTIE 1'
  }
  killsteps "sums $sums"
  (( end > 20 )) || { echo "sums $sums: only $end steps"; fail=1; }
  # The compaction that ran to its end shrank the file.
  (( $(stat -c %s "f$end.vcf") < $(stat -c %s f0.vcf) )) || { echo "sums $sums: the file did not shrink"; fail=1; }
  got=$({ printf '%s\n' "$snap" "$check" "sums←$sums" 'd←0' "'ref'⎕FTIE 2" 'S←⊃⎕FREAD 2 1' '⎕FUNTIE 2'
          for ((i = 1; i <= end; i++)); do
            printf '%s\n' "⍞←{0=≢⍵:'' ⋄ 'step $i: ',⍵,⎕UCS 10}S Check 'f$i'"
          done
          # most kills leave the file damaged: the check is no formality
          printf '%s\n' "⍞←(d<$end÷2)/'only ',(⍕d),' damaged files',⎕UCS 10"; } | run)
  if [[ -n $got ]]; then echo "sums $sums, killed at each step of $end:"; echo "$got"; fail=1; fi
done
exit $fail
