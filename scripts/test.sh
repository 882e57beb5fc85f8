#!/usr/bin/env bash
# Builds everything and runs every test twice: in build/, then in build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails its test. Exits non-zero if either run fails; the last
# line is CTest's summary of the sanitizer run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

"$root/scripts/setup.sh"
plain=0
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs") || plain=$?
[ "$plain" -eq 0 ] || echo "The plain test run failed (see above); the sanitizer run follows." >&2

# Set before the build too: the build runs instrumented programs (test discovery, the icon tool).
export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
suppressions=$root/tests/sanitizer/lsan.supp
[ ! -f "$suppressions" ] || export LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0

echo "Sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer) in $root/build-asan"
# -O1 with line tables builds in two thirds of the time of -O2 -g and still gives file and line in every report;
# assertions stay on.
ICEBERG_BUILD_DIR=$root/build-asan "$root/scripts/setup.sh" -DICEBERG_SANITIZE=ON -DICEBERG_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
sanitized=0
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs") || sanitized=$?

[ "$plain" -eq 0 ] && [ "$sanitized" -eq 0 ]
