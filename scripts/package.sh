#!/usr/bin/env bash
# Builds the Debian package in build-pkg/, installs it on this machine and tries the installed programs:
# the desktop entry and the AppStream metainfo are validated, both manual pages must render without warnings,
# /usr/bin/iceberg must still be running a few seconds after it starts under Xvfb, and
# /usr/bin/iceberg-render --preset 1 must write its two pictures. Needs root or sudo (apt-get).
#   scripts/package.sh
# Remove the package again with: apt-get remove iceberg
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-pkg
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# CPack picks the programs out for its dependency scan (dpkg-shlibdeps) with file.
packages=(dpkg-dev file desktop-file-utils xvfb xauth appstream man-db)
"$root/scripts/install-missing.sh" "${packages[@]}"

"$root/scripts/setup.sh" package
for program in iceberg iceberg-render; do
  [ -x "$build/$program" ] || { echo "The build made no $program" >&2; exit 1; }
done

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package")
deb=$(find "$build/package" -maxdepth 1 -name 'iceberg_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb" >&2; exit 1; }
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
dpkg-deb --contents "$deb" | awk '{print $NF}' | grep -v '/$'

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --reinstall "$deb"

failures=0
check() {
  if "$@"; then
    echo "ok: $*"
  else
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
  fi
}

# The desktop entry and the metainfo are named after the AppStream id, which comes from the build's SiteHost.
metainfo=$(dpkg -L iceberg | grep -E '^/usr/share/metainfo/.+\.metainfo\.xml$' | head -n 1)
check test -n "$metainfo"
if [ -n "$metainfo" ]; then
  id=$(basename "$metainfo" .metainfo.xml)
  check desktop-file-validate "/usr/share/applications/$id.desktop"
  check appstreamcli validate --pedantic --no-net "$metainfo"
  for size in 16 32 48; do
    check test -s "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
fi
check test -s /usr/share/doc/iceberg/copyright

# Each manual page renders, and groff has nothing to say about it.
man_clean() {
  local complaints
  complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || return 1
  [ -z "$complaints" ] || { echo "$complaints" >&2; return 1; }
}
for program in iceberg iceberg-render; do
  check man_clean "/usr/share/man/man1/$program.1.gz"
  check man_clean "/usr/share/man/it/man1/$program.1.gz"
  check test -s "/usr/share/bash-completion/completions/$program"
done
check /usr/bin/iceberg --version

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
check /usr/bin/iceberg-render --preset 1 --scene "$pictures/scene.png" --preview "$pictures/preview.png"
check test -s "$pictures/scene.png"
check test -s "$pictures/preview.png"

# The window must come up on a real X server and keep running; it is ended again after the wait.
window_alive() {
  xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c '
    /usr/bin/iceberg & pid=$!
    sleep 5
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; echo "iceberg ended by itself with status $?" >&2; exit 1
    fi
    if command -v import >/dev/null; then import -window root "$1" 2>/dev/null || true; fi
    kill "$pid"; wait "$pid" 2>/dev/null || true' window-check "$build/package/screenshot.png"
}
check window_alive
[ ! -f "$build/package/screenshot.png" ] || echo "Screen of the window: $build/package/screenshot.png"

if [ "$failures" -ne 0 ]; then
  echo "Package check: $failures check(s) failed" >&2
  exit 1
fi
echo "Package check passed: $deb installed and ran"
