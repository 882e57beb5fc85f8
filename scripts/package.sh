#!/usr/bin/env bash
# Builds the Debian package in build-pkg/ with Debian's hardening flags, checks it with lintian and
# hardening-check, installs it on this machine and tries the installed programs:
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
# lintian checks the package, hardening-check (devscripts) the programs in it.
packages=(dpkg-dev file desktop-file-utils xvfb xauth appstream man-db lintian devscripts)
"$root/scripts/install-missing.sh" "${packages[@]}"

# Debian's hardening flags: stack protector, fortify, full RELRO with immediate binding, PIE. Given to the
# configuration each time, as CMake reads the environment's flags only when a tree is first configured.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
(cd "$root" && cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null)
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

# Debian's own checks of the package: lintian without an error or a warning, and every program and module built
# with the hardening flags: stack protector, full RELRO, immediate binding and PIE read from each file by
# hardening-check. Fortify can be read only from a file that calls a function whose buffer size the compiler knew;
# iceberg-render does, and must show it. The window and the modules make no such call, for which hardening-check
# says "no" whatever the flags were, so for them the flag is read from every compile command of the tree instead.
check lintian --fail-on error,warning "$deb"
mapfile -t built < <(dpkg -L iceberg | grep -E '^/usr/bin/|\.so$')
# Control-flow protection is not among the flags of this Debian release's dpkg-buildflags.
check hardening-check --nocfprotection /usr/bin/iceberg-render
check hardening-check --nocfprotection --nofortify "${built[@]}"
fortified() {
  local flags
  mapfile -t flags < <(find "$build" -name flags.make -path '*/CMakeFiles/*' -exec grep -h '^CXX_FLAGS' {} +)
  [ "${#flags[@]}" -gt 0 ] || return 1
  ! printf '%s\n' "${flags[@]}" | grep -qv -- '-D_FORTIFY_SOURCE=2'
}
check fortified

# The desktop entry and the metainfo are named after the AppStream id, which comes from the build's SiteHost.
metainfo=$(dpkg -L iceberg | grep -E '^/usr/share/metainfo/.+\.metainfo\.xml$' | head -n 1)
check test -n "$metainfo"
if [ -n "$metainfo" ]; then
  id=$(basename "$metainfo" .metainfo.xml)
  check desktop-file-validate "/usr/share/applications/$id.desktop"
  check appstreamcli validate --pedantic --no-net "$metainfo"
  for size in 16 32 48 64 128 256; do
    check test -s "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
  check test -s "/usr/share/icons/hicolor/scalable/apps/$id.svg"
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
  check test -s "/usr/share/zsh/vendor-completions/_$program"
  check test -s "/usr/share/fish/vendor_completions.d/$program.fish"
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
