#!/usr/bin/env bash
# orbenza FILE.orbz starts with that file and names it in the start file; no
# argument starts as usual; --version prints the version; every other call
# prints the usage, exits 1 and never gets as far as the start-up (no
# configuration folder appears).
# Usage: orbenza_arguments.sh ORBENZA CONFIG.orbz
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
work=$(pwd -P)
cp "$2" "$work/ring.orbz"
export QT_QPA_PLATFORM=offscreen ORBENZA_CLOSE_AFTER_START=1
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

# A relative name: the start file holds the full name.
export XDG_CONFIG_HOME="$work/opened"
rc=0; timeout 60 "$program" ring.orbz > out 2> err || rc=$?
check "orbenza ring.orbz exits 0 ($rc)" "[ $rc -eq 0 ]"
check "start file names ring.orbz" "[ \"\$(cat opened/orbenza/Start.-oz-)\" = '$work/ring.orbz' ]"

export XDG_CONFIG_HOME="$work/plain"
rc=0; timeout 60 "$program" > out 2> err || rc=$?
check "orbenza without argument exits 0 ($rc)" "[ $rc -eq 0 ]"
check "start file created empty" "[ -f plain/orbenza/Start.-oz- ] && [ ! -s plain/orbenza/Start.-oz- ]"

export XDG_CONFIG_HOME="$work/version"
rc=0; timeout 60 "$program" --version > out 2> err || rc=$?
check "--version exits 0 ($rc)" "[ $rc -eq 0 ]"
check "--version prints the version" "grep -qE '^orbenza [0-9]+\.[0-9]+(\.[0-9]+)?\$' out && [ \$(wc -l < out) -eq 1 ]"
check "--version prints nothing on standard error" "[ ! -s err ]"
check "--version runs no start-up" "[ ! -e version ]"

bad_calls=(
  "--version ring.orbz"
  "ring.orbz --version"
  "ring.orbz ring.orbz"
  "--help"
  "-"
  "-platform offscreen"
  "''"
  "ring.orbz --verbose"
)
for call in "${bad_calls[@]}"; do
  export XDG_CONFIG_HOME="$work/bad"
  rc=0; eval "timeout 60 '$program' $call" > out 2> err || rc=$?
  check "[$call] exits 1 ($rc)" "[ $rc -eq 1 ]"
  check "[$call] prints the usage" "grep -q '^Usage: orbenza \[FILE.orbz\]' err"
  check "[$call] prints nothing on standard output" "[ ! -s out ]"
  check "[$call] runs no start-up" "[ ! -e bad ]"
done

[ $fail -eq 0 ] && echo "arguments handled"
exit $fail
