#!/usr/bin/env bash
# Builds the program, then opens its window; any arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "${ICEBERG_BUILD_DIR:-$root/build}/iceberg" "$@"
