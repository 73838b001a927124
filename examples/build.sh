#!/usr/bin/env bash
# Rebuilds every example configuration NAME.orbz from its table NAME.csv.
# Usage: build.sh [ORBENZA_CLI]   (default: orbenza-cli from PATH)
set -euo pipefail
cli=${1:-orbenza-cli}
cd "$(dirname "$0")"
for table in *.csv; do
  "$cli" import "$table" -o "${table%.csv}.orbz"
done
