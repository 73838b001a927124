#!/usr/bin/env bash
# Runs every fuzz target of a build for a fixed time, each on a copy of its seed
# corpus in a temporary folder (the corpus in the repository is not changed).
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET] [TARGET...]
# A crash, a failed check or a leak stops that target, keeps the input that
# caused it as TARGET-crash-*, -leak-*, -timeout-* in the current folder and makes the
# script fail.
set -euo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-20}
shift $(( $# >= 2 ? 2 : 1 ))
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$here"/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orbenza-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $target was not built" >&2
    failed+=("$target")
    continue
  fi
  cp -r "$here/corpus/$target" "$work/$target"
  echo "fuzz: $target for ${seconds}s"
  if "$binary" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$PWD/$target-" \
       -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$work/$target.log" | sed "s/^/fuzz: $target /"
  else
    cat "$work/$target.log" >&2
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
