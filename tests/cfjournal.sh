#!/usr/bin/env bash
# Journaled component files survive a crash.  For journaling levels 1, 2 and
# 3 a run of updates (appends, replacements, drops from either end, an access
# matrix, a property change, a size limit) is killed just before its k-th
# write or flush, for every k until the run ends by itself; then killed at
# random times during a loop of appends and replacements.  The next tie
# replays what the journal holds: every update whose function returned is
# there, the one under way is there whole or not at all, and the free space
# is sound (components appended and dropped again leave the same file, and
# a forced ⎕FCHK finds no damage).
# ⎕FRESIZE, setting the limit, also compacts the file under the journal, a
# block a step.
# The same for a transaction file whose updates open, end and leave out of
# transactions: a Frozen tie then finds one of the states the updates passed.
# Under an emulator (Wine), where each process costs more to start, levels
# 1 and t only, with one random kill each.
#   cfjournal.sh [emulator] interpreter   (one that honours QUOREL_KILLAT=k)
set -u
. "$(dirname "$0")/killsteps.sh"
levels=(1 2 3 t) tries=(1 2)
((${#bin[@]} > 1)) && levels=(1 t) tries=(1)

# What a file holds: its numbers, components, access matrix and compression.
snap='∇ r←Snap;n
n←⎕FSIZE 1
r←n[1 2 4],({⎕FREAD 1 ⍵}¨n[1]+¯1+⍳-/n[2 1]),(⊂⎕FRDAC 1),⊂'"'"'Z'"'"'⎕FPROPS 1
∇'
ops=("(⍳20)⎕FAPPEND 1" "'replaced'⎕FREPLACE 1 2" "(⍳2000)⎕FREPLACE 1 3" '⎕FDROP 1 1'
     '⎕FDROP 1 ¯1' '(2 3⍴0 ¯1 0 5 1 0)⎕FSTAC 1' "('Z' 1)⎕FPROPS 1" '(1000⍴⊂1.5 (⍳3))⎕FAPPEND 1'
     '(2*40)⎕FRESIZE 1' "(3 4⍴'abc')⎕FREPLACE 1 4")
# The file tied as 1, checked against the states S: the index of the state
# it holds, when that is one of the states ok (else 0), and the same after
# components are appended and dropped again.
check='∇ r←S Check ok;m;s
r←0
:Trap 0
  m←S⍳⊂Snap
  :If m∊ok
    {}{(⍵⍴⍵)⎕FAPPEND 1}¨100×⍳6
    {}⎕FDROP 1 ¯3
    {}⎕FDROP 1 ¯3
    r←m×(S[m])≡⊂Snap
  :EndIf
:Else
  ⎕←⎕DM
:EndTrap
∇'
marks='∇ r←Marks f
f ⎕NTIE ¯1
r←⎕NSIZE ¯1
⎕NUNTIE ¯1
∇'

all=("${ops[@]}")
# Each update of a transaction file with the identifier it runs under.
txops=("'replaced'⎕FREPLACE 1 2⊣3320⌶5" "(⍳20)⎕FAPPEND 1" '⎕FDROP 1 1' '(2 3⍴0 ¯1 0 5 1 0)⎕FSTAC 1'
       "(⍳2000)⎕FREPLACE 1 3⊣3320⌶6" '⎕FDROP 1 ¯1' '(1000⍴⊂1.5 (⍳3))⎕FAPPEND 1'
       "(3 4⍴'abc')⎕FREPLACE 1 4⊣1(3323⌶)1" '⎕FDROP 1 2⊣3320⌶7')
for level in "${levels[@]}"; do
  mkdir "$dir/$level" && cd "$dir/$level" || exit 1
  props="('J' $level)('C' 1)" tx=0
  [[ $level == t ]] && props="('J' 3)('C' 1)('B' 1)" tx=1
  # Level 3 runs them all, the others an append, a replacement, a drop, an access matrix and a compaction.
  ops=("${all[@]}")
  case $level in 1|2) ops=("${all[0]}" "${all[2]}" "${all[3]}" "${all[5]}" "${all[8]}") ;; t) ops=("${txops[@]}") ;; esac
  # The file before the updates, and every state the updates lead to.
  printf '%s\n' "'f0'(⎕FCREATE⍠$props)1" '{}{⍵ ⎕FAPPEND 1}¨(⍳10)(⊂"abc")(2 3⍴⍳6)(1.5 "x" (⍳3))(100⍴"z")(⍳1000)' \
    '⎕FUNTIE 1' | sed 's/"/'"'"'/g' | run > /dev/null
  cp f0.vcf r.vcf
  { printf '%s\n' "$snap" "'r'⎕FTIE 1" 'S←⊂Snap'
    for op in "${ops[@]}"; do printf '%s\n' "{}$op" 'S,←⊂Snap'; done
    printf '%s\n' '⎕FUNTIE 1' '{}3320⌶0' "'ref'⎕FCREATE 1" '{}S ⎕FAPPEND 1' '⎕FUNTIE 1'; } | run > ref.out
  if [[ -s ref.out ]]; then echo "level $level, the updates without a crash:"; cat ref.out; fail=1; continue; fi
  # Killed at the k-th write or flush; each returned update leaves a mark.
  killinput() {
    cp f0.vcf "f$1.vcf"
    printf '%s\n' "'f$1'⎕FTIE 1" "'m$1'⎕NCREATE ¯1" '⎕NUNTIE ¯1'
    for op in "${ops[@]}"; do printf '%s\n' "{}$op" "'m$1'⎕NTIE ¯1" "'x'⎕NAPPEND ¯1" '⎕NUNTIE ¯1'; done
    printf '%s\n' '⎕FUNTIE 1'
  }
  killsteps "level $level"
  k=$end
  (( k > 12 )) || { echo "level $level: only $k steps"; fail=1; }
  # Every killed file holds the state after its marked updates, or after the next one.
  # A transaction's committed state (the journal applied first) is one of them.
  frozen='∇ S Frozen f;t
f ⎕FTIE 1 ⋄ ⎕FUNTIE 1
(f,'"'"'.vcf'"'"')⎕NTIE ¯1 ⋄ t←256⊥⌽256|⎕NREAD ¯1 83 8 192 ⋄ ⎕NUNTIE ¯1
{}3320⌶t+t=0
f(⎕FTIE⍠'"'"'Frozen'"'"' 1)1
⍞←(~(⊂Snap)∊S)/f,'"'"': a Frozen tie finds none of the states'"'"',⎕UCS 10
⎕FUNTIE 1 ⋄ {}3320⌶0
∇'
  got=$({ printf '%s\n' "$snap" "$check" "$marks" "$frozen" "'ref'⎕FTIE 2" 'S←⎕FREAD 2 1' '⎕FUNTIE 2'
          for ((i = 1; i < k; i++)); do
            ((tx)) && printf '%s\n' "S Frozen 'f$i'"
            printf '%s\n' "'f$i'⎕FTIE 1" "j←Marks 'm$i'" 'm←S Check j+1 2' \
              "⍞←(m=0)/'step $i: ',(⍕j),' returned, state ',(⍕S⍳⊂Snap),⎕UCS 10" '⎕FUNTIE 1' \
              "⍞←{0=≢⍵:'' ⋄ 'step $i: FCHK ',(⍕⍵),⎕UCS 10}'FORCE'⎕FCHK'f$i'"
          done; } | run)
  if [[ -n $got ]]; then echo "level $level, killed at each step of $((k - 1)):"; echo "$got"; fail=1; fi

  # Killed at random times in a loop: component 1 counts the components
  # after it, component i+1 is i⍴i.
  loop='∇ Loop;i
i←0
:Repeat
  i+←1
  {}(i⍴i)⎕FAPPEND 1
  {}i ⎕FREPLACE 1 1
  {}3320⌶'"$tx"'×1+⌊i÷7
  '"'"'m'"'"'⎕NTIE ¯1 ⋄ {}'"'"'x'"'"'⎕NAPPEND ¯1 ⋄ ⎕NUNTIE ¯1
:Until i=5000
∇'
  for try in "${tries[@]}"; do
    rm -f g.vcf m
    printf '%s\n' "'g'(⎕FCREATE⍠$props)1" '{}0 ⎕FAPPEND 1' '⎕FUNTIE 1' "'m'⎕NCREATE ¯1" '⎕NUNTIE ¯1' | run > /dev/null
    printf '%s\n' "$loop" "'g'⎕FTIE 1" 'Loop' > in
    "${bin[@]}" -q < in > loop.out 2>&1 &
    pid=$!
    # The kill falls in the loop, however long the start takes (seconds
    # under Wine): a random time after the first mark.
    for ((w = 0; w < 200; w++)); do [[ -s m ]] && break; sleep 0.05; done
    sleep "0.$((RANDOM % 400 + 100))"
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    got=$(printf '%s\n' "$marks" "'g'⎕FTIE 1" "j←Marks 'm'" 'c←⎕FREAD 1 1' 'n←¯2+2⊃⎕FSIZE 1' \
      "⍞←(~(j≤c)∧(c≤n)∧(n≤c+1)∧n≤j+1)/'marks ',(⍕j),', count ',(⍕c),', components ',(⍕n),⎕UCS 10" \
      "⍞←(~∧/{(⍵⍴⍵)≡⎕FREAD 1,⍵+1}¨⍳n)/'a component differs',⎕UCS 10" \
      '{}{(⍵⍴⍵)⎕FAPPEND 1}¨⍳40' '{}⎕FDROP 1 ¯40' \
      "⍞←(~∧/{(⍵⍴⍵)≡⎕FREAD 1,⍵+1}¨⍳n)/'after appends and drops a component differs',⎕UCS 10" \
      '⎕FUNTIE 1' "⍞←{0=≢⍵:'' ⋄ 'FCHK ',(⍕⍵),⎕UCS 10}'FORCE'⎕FCHK'g'" | run)
    if [[ -n $got ]]; then echo "level $level, killed at a random time:"; echo "$got"; cat loop.out; fail=1; fi
  done
done
exit $fail
