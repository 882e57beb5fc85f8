#!/usr/bin/env bash
# Installs the Debian packages that the build needs (only those missing), then configures and builds into
# build/. Sourced or run by run.sh and test.sh; extra arguments go to CMake's configure step.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ICEBERG_BUILD_DIR:-$root/build}

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core help2man qt6-translations-l10n qt6-image-formats-plugins
)

"$root/scripts/install-missing.sh" "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$jobs"
