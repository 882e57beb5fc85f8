#!/usr/bin/env bash
# Runs the bash completions of iceberg-render and iceberg as bash-completion would, on a table of command lines,
# and checks that they offer every option the programs' --help names.
#   CompletionTest.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) without bash-completion.
set -uo pipefail
source_dir=$1
build=$(cd "$2" && pwd)
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || { echo "no bash-completion (scripts/setup.sh installs it)"; exit 77; }
# shellcheck disable=SC1090
source "$library" || exit 1
source "$source_dir/packaging/completions/iceberg-render.bash" || exit 1
source "$source_dir/packaging/completions/iceberg.bash" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir folder
touch scene.png photo.JPG notes.txt trip.json clip.webm

failures=0
# The answers, sorted, for a command line completed at its end, split into words as bash splits it: "=" is a word
# of its own, and a line that ends in a space has an empty word last.
answers() {
  local function=$1 line=$2
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"${line//=/ = }"
  [[ $line != *' ' ]] || COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
  local function=$1 line=$2 expected=$3
  local found
  found=$(answers "$function" "$line")
  [ "$found" = "$expected" ] || { echo "FAILED: '$line' gives '$found', not '$expected'"; failures=$((failures + 1)); }
}

# function, command line, the answers sorted as text
expect _iceberg_render 'iceberg-render --qu' '--quality'
expect _iceberg_render 'iceberg-render --quality ' 'high low'
expect _iceberg_render 'iceberg-render --quality=l' 'low'
expect _iceberg_render 'iceberg-render --cx 0.1 --preset ' '1 2 3 4 5'
expect _iceberg_render 'iceberg-render --scale=1' '1 10 11 12 13 14 15 16'
expect _iceberg_render 'iceberg-render --cx ' ''
expect _iceberg_render 'iceberg-render --scene ' 'folder photo.JPG scene.png'
expect _iceberg_render 'iceberg-render --preview=sc' 'scene.png'
expect _iceberg_render 'iceberg-render --journey ' 'folder trip.json'
expect _iceberg_render 'iceberg-render --video ' 'clip.webm folder scene.png'
expect _iceberg_render 'iceberg-render --frames ' 'folder'
expect _iceberg_render 'iceberg-render --fr' '--frames --from --from-frames'
expect _iceberg_render 'iceberg-render --batch ' 'clip.webm folder notes.txt photo.JPG scene.png trip.json'
expect _iceberg 'iceberg --scale ' '1 10 11 12 13 14 15 16 2 3 4 5 6 7 8 9'
expect _iceberg 'iceberg ' 'folder photo.JPG scene.png'
expect _iceberg 'iceberg --h' '--help'

# Every option of each program's --help is offered for "--".
for pair in "iceberg-render _iceberg_render" "iceberg _iceberg"; do
  read -r program function <<<"$pair"
  offered=" $(answers "$function" "$program --") "
  help=$(QT_QPA_PLATFORM=offscreen LC_ALL=C "$build/$program" --help) || { echo "FAILED: $program --help"; exit 1; }
  options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  [ -n "$options" ] || { echo "FAILED: no option found in $program --help"; exit 1; }
  for option in $options; do
    [[ $offered == *" $option "* ]] || { echo "FAILED: $program's completion lacks $option"; failures=$((failures + 1)); }
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "The completions answer"
