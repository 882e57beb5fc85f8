#!/usr/bin/env bash
# Installs the build into a temporary folder and checks what the desktop reads there: the desktop entry and the
# AppStream metainfo pass their validators without a remark, one application id names the entry, the metainfo
# and the icons, the journeys' MIME type is recognised by name in a fresh data folder, and each shell's
# completions are where the shell looks.
#   DesktopFilesTest.sh BUILD_DIR APPLICATION_ID
# Exits 77 (skipped) where a tool it needs is missing.
set -uo pipefail
build=$1
id=$2
for tool in desktop-file-validate appstreamcli update-mime-database update-desktop-database xdg-mime xdg-open gio; do
  command -v "$tool" >/dev/null || { echo "no $tool (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAILED: cmake --install"; exit 1; }

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry $entry"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"

remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate has remarks: $remarks"
remarks=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli: $remarks"
# The default SiteHost lies under the reserved top-level domain "example", which AppStream cannot know for a
# reverse-DNS name; a real host has no such remark.
if [[ $id == example.* ]]; then
  remarks=$(grep -v 'cid-maybe-not-rdns' <<<"$remarks")
fi
if grep -qE '^[EWIP]:' <<<"$remarks"; then
  fail "appstreamcli has remarks: $remarks"
fi

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Icon)" = "$id" ] || fail "Icon=$(value Icon), not $id"
# The class an X11 window of Qt's gets, WM_CLASS "iceberg", "iceberg" (xprop).
[ "$(value StartupWMClass)" = iceberg ] || fail "StartupWMClass=$(value StartupWMClass), not the window's class"
[ "$(value Exec)" = "iceberg %U" ] || fail "Exec=$(value Exec)"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
for size in 16 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon named $id"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon named $id"
for completion in bash-completion/completions/iceberg-render zsh/vendor-completions/_iceberg-render \
  fish/vendor_completions.d/iceberg-render.fish bash-completion/completions/iceberg zsh/vendor-completions/_iceberg \
  fish/vendor_completions.d/iceberg.fish; do
  [ -s "$prefix/share/$completion" ] || fail "no completion $completion installed"
done
# Every type of file the entry opens is one the metainfo says it opens; a scheme is no file's type.
IFS=';' read -ra types <<<"$(value MimeType)"
[ "${#types[@]}" -gt 0 ] || fail "the entry opens no MIME type"
for type in "${types[@]}"; do
  [[ $type != x-scheme-handler/* ]] || continue
  grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the metainfo lacks $type"
done

# The generic back end of xdg-mime asks file(1), which knows nothing of shared-mime-info; the GNOME one asks gio,
# which reads the database under XDG_DATA_HOME as a desktop would.
export XDG_DATA_HOME=$work/data XDG_CURRENT_DESKTOP=GNOME
mkdir -p "$XDG_DATA_HOME/mime/packages"
cp "$prefix"/share/mime/packages/*.xml "$XDG_DATA_HOME/mime/packages/" || fail "no MIME package installed"
update-mime-database "$XDG_DATA_HOME/mime" || fail "update-mime-database"
grep -qx 'application/x-iceberg-journey+json application/json' "$XDG_DATA_HOME/mime/subclasses" \
  || fail "journeys are not a kind of JSON"
echo '{"frames": []}' >"$work/viaggio.iceberg.json"
echo '{"frames": []}' >"$work/other.json"
for pair in "viaggio.iceberg.json application/x-iceberg-journey+json" "other.json application/json"; do
  read -r file expected <<<"$pair"
  found=$(xdg-mime query filetype "$work/$file" 2>&1)
  [ "$found" = "$expected" ] || fail "$file is $found, not $expected"
done

# xdg-open finds the entry as the package installs it (update-desktop-database), in a fresh user's folders and no
# system's, and starts the program as the entry says, here a stand-in that records what it was given: a link as it
# came, and on GNOME (gio, which knows the journeys' type) a journey's file.
export XDG_CONFIG_HOME=$work/config XDG_DATA_DIRS=$work/system DISPLAY=${DISPLAY:-:99}
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_DATA_DIRS" "$work/bin"
cp "$entry" "$XDG_DATA_HOME/applications/"
update-desktop-database "$XDG_DATA_HOME/applications" || fail "update-desktop-database"
cat >"$work/bin/iceberg" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$#" "$@" >"$ICEBERG_OPENED"
STANDIN
chmod +x "$work/bin/iceberg"
link='iceberg:cx=-0.641;cy=0.347;quality=high'
while read -r desktop target given; do
  export ICEBERG_OPENED=$work/opened
  rm -f "$ICEBERG_OPENED"
  XDG_CURRENT_DESKTOP=$desktop PATH=$work/bin:$PATH timeout 20 xdg-open "$target" >"$work/xdg-open.log" 2>&1 \
    || fail "xdg-open $target on $desktop: $(cat "$work/xdg-open.log")"
  # gio may start the program after it returns.
  for _ in $(seq 50); do [ -s "$ICEBERG_OPENED" ] && break; sleep 0.1; done
  expected=$(printf '1\n%s' "$given")
  [ "$(cat "$ICEBERG_OPENED" 2>/dev/null)" = "$expected" ] \
    || fail "xdg-open $target on $desktop started iceberg with: $(cat "$ICEBERG_OPENED" 2>/dev/null || echo nothing)"
done <<EOF_CASES
X-Generic $link $link
GNOME $link $link
GNOME $work/viaggio.iceberg.json $work/viaggio.iceberg.json
EOF_CASES

[ "$failures" -eq 0 ] || exit 1
echo "The desktop files are clean"
