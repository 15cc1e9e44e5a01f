#!/usr/bin/env bash
# ⎕FCREATE and ⎕FCOPY killed just before any write, flush or rename of the
# file they make: it is never left part-made under its name, nor is anything
# else left beside it.  Afterwards each name is either free (⎕FCREATE makes
# it) or a whole file (it ties, and holds what it was given).  For
# journaling levels 0 and 3.  On Windows a file about to take its name
# has a temporary one of its own, which a kill just then leaves: there
# such a file may be left at two steps (one for each file made), and the
# next make of the file removes it.
#   cfcreatekill.sh [emulator] interpreter   (one that honours QUOREL_KILLAT=k)
set -u
. "$(dirname "$0")/killsteps.sh"

# The folder ⍵: what is wrong with it, or nothing.
check=$(cat <<'EOF'
Whole←{0::'cannot tie: ',⊃⎕DM ⋄ t←⍵ ⎕FTIE 0 ⋄ n←2↑⎕FSIZE t ⋄ c←{0=≢⍵:⍵ ⋄ {⎕FREAD t ⍵}¨⍵}⍺ ⋄ ⎕FUNTIE t ⋄ (n≡1,1+≢⍺)∧c≡⍺:'' ⋄ 'differs'}
Free←{0::'blocked: ',⊃⎕DM ⋄ ⎕FUNTIE ⍵ ⎕FCREATE 0 ⋄ ''}
One←{⎕NEXISTS ⍵,'.vcf':⍺ Whole ⍵ ⋄ Free ⍵}
Left←{0=≢⍵:'' ⋄ 'left: ',⍕⍵}
Others←{(⎕NINFO⍠1⊢⍵,'/*')~⍵∘,¨'/new.vcf' '/copy.vcf' '/src.vcf'}
Files←{(⍬ One ⍵,'/new'),(⍳5)One ⍵,'/copy'}
Check←{r←Left Others ⍵ ⋄ (Files ⍵),r}
EOF
)
win=0
((${#bin[@]} > 1)) && win=1
# (Kept: the steps that left a file beside the others)
((win)) && check+=$'\n''Kept←0'$'\n''Check←{k←0<≢Others ⍵ ⋄ f←Files ⍵ ⋄ Kept+←k ⋄ f,Left Others ⍵}'

for level in 0 3; do
  mkdir "$dir/$level" && cd "$dir/$level" || exit 1
  printf '%s\n' "'src'(⎕FCREATE⍠'J' $level)1" '{}{⍵ ⎕FAPPEND 1}¨⍳5' '⎕FUNTIE 1' | run > /dev/null
  # Killed at the k-th step of making a file, then a copy of src (each run
  # ties a src of its own).
  killinput() {
    mkdir "k$1" && cp src.vcf "k$1"
    printf '%s\n' "'k$1/new'(⎕FCREATE⍠'J' $level)1" '⎕FUNTIE 1' "'k$1/src' ⎕FTIE 2" "{}'k$1/copy' ⎕FCOPY 2"
  }
  killsteps "level $level"
  (( end > 5 )) || { echo "level $level: only $end steps"; fail=1; }
  got=$({ printf '%s\n' "$check"
          for ((i = 1; i <= end; i++)); do
            printf '%s\n' "⍞←{0=≢⍵:'' ⋄ 'step $i: ',⍵,⎕UCS 10}Check 'k$i'"
          done
          ((win)) && printf '%s\n' "⍞←(Kept>2)/'files left beside at ',(⍕Kept),' steps',⎕UCS 10"; } | run)
  if [[ -n $got ]]; then echo "level $level, killed at each step of $end:"; echo "$got"; fail=1; fi
done
exit $fail
