#!/usr/bin/env bash
# Installs the Debian packages that the build needs (only those missing), then configures and builds with one of
# the presets of CMakePresets.json (default: "default", into build/). Run by run.sh, test.sh, fuzz.sh and
# package.sh.
#   scripts/setup.sh [PRESET [TARGET...]]     (no target: everything the preset builds)
# ICEBERG_BUILD_DIR, when set, puts the default preset's tree there instead of in build/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-default}
shift $(( $# > 0 ? 1 : 0 ))

packages=(
  cmake g++ make pkg-config qt6-base-dev libsleef-dev libwebp-dev help2man
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin bash-completion
  fonts-liberation fonts-dejavu-core qt6-translations-l10n qt6-image-formats-plugins
  libexiv2-dev libqt6sql6-sqlite qt6-l10n-tools qt6-tools-dev locales zlib1g-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libwebp-dev
)
# The presets with BUILD_TESTING on also find GoogleTest and Google Benchmark; the tests run the completions in zsh
# and fish too.
case $preset in
  default | sanitizers) packages+=(libgtest-dev libgmock-dev libbenchmark-dev parallel librsvg2-bin zsh fish) ;;
esac
"$root/scripts/install-missing.sh" "${packages[@]}"

configure=(cmake --preset "$preset")
build=(cmake --build --preset "$preset")
if [ "$preset" = default ] && [ -n "${ICEBERG_BUILD_DIR:-}" ]; then
  tree=$(realpath -m "$ICEBERG_BUILD_DIR")
  configure+=(-B "$tree")
  build=(cmake --build "$tree")
fi
[ $# -eq 0 ] || build+=(--target "$@")

cd "$root"
"${configure[@]}" >/dev/null
"${build[@]}" --parallel "$(nproc 2>/dev/null || echo 2)"
