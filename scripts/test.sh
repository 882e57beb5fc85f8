#!/usr/bin/env bash
# Builds everything and runs every test twice: with the default preset in build/, then with the sanitizers
# preset in build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails its test.
# Exits non-zero if either run fails; the last line is CTest's summary of the sanitizer run.
# ICEBERG_BUILD_DIR, when set, moves the default tree (see setup.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

# Qt wants a private runtime folder and complains in every test program that starts (also in test discovery,
# during the build) when there is none; the tests get one of their own.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

"$root/scripts/setup.sh" default
plain=0
if [ -n "${ICEBERG_BUILD_DIR:-}" ]; then
  ctest --test-dir "$ICEBERG_BUILD_DIR" --output-on-failure --parallel "$jobs" || plain=$?
else
  (cd "$root" && ctest --preset default --parallel "$jobs") || plain=$?
fi
[ "$plain" -eq 0 ] || echo "The plain test run failed (see above); the sanitizer run follows." >&2

echo "Sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer) in $root/build-asan"
"$root/scripts/setup.sh" sanitizers
sanitized=0
(cd "$root" && ctest --preset sanitizers --parallel "$jobs") || sanitized=$?

[ "$plain" -eq 0 ] && [ "$sanitized" -eq 0 ]
