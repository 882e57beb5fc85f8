#!/usr/bin/env bash
# The manual pages, English and Italian, render without a warning and have the sections --help cannot hold, and
# the renderer's page names every exit status its --help names.
#   ManPageTest.sh BUILD_DIR
# Exits 77 (skipped) without man or without the pages (no help2man).
set -uo pipefail
build=$(cd "$1" && pwd)
command -v man >/dev/null || { echo "no man (man-db)"; exit 77; }
[ -f "$build/man/iceberg-render.1.gz" ] || { echo "no manual pages were made (help2man)"; exit 77; }

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# The text of one section of a rendered page: from its heading to the next one.
section() { awk -v heading="$2" '/^[^ ]/ { inside = ($0 == heading); next } inside' <<<"$1"; }

statuses=$(QT_QPA_PLATFORM=offscreen LC_ALL=C "$build/iceberg-render" --help | sed -n '/^Exit status:/,/^$/p' |
  grep -oE '\b[0-9]+\b' | sort -u)
[ -n "$statuses" ] || fail "no exit status in iceberg-render --help"

# language, folder, the headings of environment, files, exit status, examples, see also
for language in "en man ENVIRONMENT|FILES|EXIT STATUS|EXAMPLES|SEE ALSO" \
  "it man/it VARIABILI D'AMBIENTE|FILE|STATO D'USCITA|ESEMPI|VEDERE ANCHE"; do
  read -r name folder headings <<<"$language"
  IFS='|' read -r environment files exit_status examples see_also <<<"$headings"
  for program in iceberg iceberg-render; do
    page=$build/$folder/$program.1.gz
    [ -f "$page" ] || { fail "no $name page $page"; continue; }
    complaints=$(mktemp)
    text=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -E UTF-8 -l "$page" 2>"$complaints")
    [ ! -s "$complaints" ] || fail "$name $program: $(cat "$complaints")"
    rm -f "$complaints"
    wanted=("$environment" "$exit_status" "$examples" "$see_also")
    [ "$program" = iceberg-render ] || wanted+=("$files")
    for heading in "${wanted[@]}"; do
      [ -n "$(section "$text" "$heading")" ] || fail "$name $program: no section $heading"
    done
    if [ "$program" = iceberg-render ]; then
      listed=$(section "$text" "$exit_status")
      for status in $statuses; do
        grep -qw "$status" <<<"$listed" || fail "$name $program: exit status $status is not in $exit_status"
      done
    fi
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "The manual pages are whole"
