#!/usr/bin/env bash
# One example configuration: its table rebuilds it byte for byte, its commentary
# has CR LF line ends and names the formula and mode, and a run of STEPS steps under
# them ends without a fault with the slots and annihilations given, and so does
# a run under the settings kept beside it.
# Usage: run_example.sh ORBENZA_CLI EXAMPLES_DIR NAME FORMULA MODE STEPS PRESENT ANNIHILATIONS [OPTION...]
set -euo pipefail
cli=$1 dir=$2 name=$3 formula=$4 mode=$5 steps=$6 present=$7 annihilations=$8
shift 8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" import "$dir/$name.csv" -o "$work/$name.orbz"
cmp "$dir/$name.orbz" "$work/$name.orbz"

comment="$dir/$name..txt"
awk '!/\r$/ { bad = 1 } END { exit bad }' "$comment"
[ "$(tail -c 2 "$comment" | od -An -tx1 | tr -d ' ')" = "0d0a" ]
case $mode in taon) caption=Taoscope ;; gravon) caption=Gravoscope ;; esac
grep -q "^Formula $formula, mode $caption" "$comment"
for option in "$@"; do
  [ "$option" = --cool ] && grep -q "Cool ticked" "$comment"
done

"$cli" run "$dir/$name.orbz" -n "$steps" -f "$formula" -m "$mode" "$@" > "$work/summary"
cat "$work/summary"
grep -Eq "^$steps steps in .*, $present slots present, $annihilations annihilations?\$" \
  "$work/summary"

# The settings kept beside the example give the same run without -f and -m.
"$cli" run "$dir/$name.orbz" -n "$steps" > "$work/kept" 2> "$work/note"
grep -q "^settings: formula=$formula ($name..run), mode=$mode ($name..run)" "$work/note"
grep -Eq "^$steps steps in .*, $present slots present, $annihilations annihilations?\$" \
  "$work/kept"
