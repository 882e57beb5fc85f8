#!/usr/bin/env bash
# Builds the window program alone (not the tests and benchmarks), then opens its window; any arguments go to the
# program. Without a display, run it on a virtual one: xvfb-run bash scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Qt would abort without a display; a platform chosen with QT_QPA_PLATFORM needs none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): run it on a virtual one with" \
    "xvfb-run bash scripts/run.sh (Debian package xvfb)" >&2
  exit 1
fi

"$root/scripts/setup.sh" default iceberg
exec "${ICEBERG_BUILD_DIR:-$root/build}/iceberg" "$@"
