#!/usr/bin/env bash
# The Windows program's settings in the registry: a value that an outside tool
# (reg add) writes under the key that INIFILE names is read at the next start;
# with the value absent, or without INIFILE, the built-in default holds.
#   regsetting.sh EMULATOR PROGRAM
set -uo pipefail
emu=$1 prog=$2
key="Software\\QuorelRegSetting$$"
status=0
reg() { "$emu" reg "$@" >/dev/null 2>&1; }
trap 'reg delete "HKCU\\$key" /f' EXIT

# check NAME EXPECTED [INIFILE]: the first line the program shows for ⎕IO ⎕PP.
check() {
  local got
  if [ -n "${3:-}" ]; then
    got=$(printf '⎕IO ⎕PP\n' | INIFILE=$3 "$emu" "$prog" -q 2>&1 | grep -v '^ *$' | head -n 1)
  else
    got=$(printf '⎕IO ⎕PP\n' | env -u INIFILE "$emu" "$prog" -q 2>&1 | grep -v '^ *$' | head -n 1)
  fi
  if [ "$got" != "$2" ]; then
    echo "== $1: got '$got', expected '$2'"
    status=1
  fi
}

reg delete "HKCU\\$key" /f
check "the key absent: the defaults" "1 10" "$key"
reg add "HKCU\\$key" /v DEFAULT_IO /t REG_SZ /d 0 /f || { echo "reg add failed"; exit 1; }
reg add "HKCU\\$key" /v DEFAULT_PP /t REG_DWORD /d 5 /f || { echo "reg add failed"; exit 1; }
check "values under the key that INIFILE names" "0 5" "$key"
check "without INIFILE no per-user value is read" "1 10"
reg delete "HKCU\\$key" /v DEFAULT_IO /f
check "a value deleted: its default again" "1 5" "$key"
exit $status
