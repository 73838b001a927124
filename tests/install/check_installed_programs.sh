#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the programs from there,
# as a user would, with nothing of the build or the source on any path:
# bin/orbenza-cli runs an example, `import orbenza` gives the same result, and
# bin/orbenza-sweep makes a small sweep on its default local cluster (a worker
# per core) whose rows agree with both.  Usage: check_installed_programs.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
site=$(ls -d "$prefix"/lib/python3*/site-packages)
examples=$prefix/share/orbenza/examples
cd "$work"
unset PYTHONPATH ORBENZA_CLI
export PATH="$prefix/bin:/usr/bin:/bin"

# orbenza-cli: 300 steps of the square under PES.
"$prefix/bin/orbenza-cli" run "$examples/square.orbz" -n 300 -j 1 -f PES --dt 0.002 \
  --summary cli.json >/dev/null 2>cli.err || { cat cli.err; exit 1; }
cli_sha=$(/usr/bin/python3 -c 'import json; print(json.load(open("cli.json"))["sha256"])')

# The module from the prefix: the same run, the same final configuration.
module_sha=$(PYTHONPATH="$site" /usr/bin/python3 -c '
import pathlib, sys, orbenza
assert pathlib.Path(orbenza.__file__).is_relative_to(sys.argv[1]), orbenza.__file__
config = orbenza.Configuration.load(sys.argv[2])
config.dt = "0.002"
print(orbenza.run_summary(config, 300, formula="PES")["sha256"])' "$prefix" "$examples/square.orbz")
check "import orbenza from the prefix gives orbenza-cli's run ($module_sha, $cli_sha)" \
  "[ '$module_sha' = '$cli_sha' ]"

# orbenza-sweep: four runs on the default local cluster.
cat >sweep.toml <<EOF
base = "$examples/square.orbz"
steps = 300
formula = "PES"
[axes]
dt = ["0.001", "0.002"]
A = ["1", "1.5"]
EOF
rc=0
PYTHONPATH="$site" timeout 60 "$prefix/bin/orbenza-sweep" sweep.toml -o rows.csv \
  >sweep.out 2>sweep.err || rc=$?
check "orbenza-sweep ends with 0 ($rc): $(head -c 600 sweep.err)" "[ $rc -eq 0 ]"
check "orbenza-sweep starts one sweep: $(head -c 300 sweep.out)" \
  "[ \"\$(grep -c 'runs, ' sweep.out)\" -eq 1 ] && grep -qx '4 runs, 4 to make' sweep.out"
# No dashboard warning, no traceback; a loaded machine may still make the
# cluster note that its event loop was slow, which is no fault of the sweep.
check "orbenza-sweep warns of no port and raises nothing: $(head -c 600 sweep.err)" \
  "! grep -qiE '8787|traceback|error' sweep.err"
check "orbenza-sweep writes four rows in run order" \
  "[ \"\$(cut -d, -f1 rows.csv | tr '\n' ' ')\" = 'run 0 1 2 3 ' ]"
sweep_sha=$(/usr/bin/python3 -c '
import csv
rows = list(csv.DictReader(open("rows.csv")))
print(next(r["sha256"] for r in rows if (r["dt"], r["A"]) == ("0.002", "1")))' 2>/dev/null || true)
check "the sweep's row is orbenza-cli's run ($sweep_sha, $cli_sha)" "[ '$sweep_sha' = '$cli_sha' ]"

[ $fail -eq 0 ] && echo "installed programs run"
exit $fail
