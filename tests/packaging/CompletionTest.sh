#!/usr/bin/env bash
# Runs the completions of iceberg-render and iceberg in one shell, bash, zsh or fish, as that shell runs them at a
# Tab, on a table of command lines, and checks that they offer every option the programs' --help names.
#   CompletionTest.sh SHELL SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) without that shell, or without bash-completion for bash.
set -uo pipefail
shell=$1
source_dir=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
completions=$source_dir/packaging/completions
library=/usr/share/bash-completion/bash_completion
case $shell in
  bash)
    [ -r "$library" ] || { echo "no bash-completion (scripts/setup.sh installs it)"; exit 77; }
    # shellcheck disable=SC1090
    source "$library" || exit 1
    source "$completions/iceberg-render.bash" || exit 1
    source "$completions/iceberg.bash" || exit 1
    ;;
  zsh | fish)
    command -v "$shell" >/dev/null || { echo "no $shell (scripts/setup.sh installs it)"; exit 77; }
    ;;
  *)
    echo "usage: CompletionTest.sh bash|zsh|fish SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Neither shell may read or write the user's own files.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/files/folder"
cd "$work/files" || exit 1
touch scene.png photo.JPG notes.txt trip.json clip.webm

# The matches bash offers for a command line completed at its end, one a line. The line is split into words as
# bash splits it: "=" is a word of its own, and a line that ends in a space has an empty word last.
bash_matches() {
  local line=$1 function=_iceberg_render
  [[ $line == 'iceberg-render'* ]] || function=_iceberg
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"${line//=/ = }"
  [[ $line != *' ' ]] || COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}"
}

# For every command line given, its matches in the shell, one a line, and then a line "==done==". zsh and fish each
# answer all the lines in one run of theirs, which keeps the test quick.
all_matches() {
  case $shell in
    bash)
      local line
      for line in "$@"; do
        bash_matches "$line"
        echo ==done==
      done
      ;;
    zsh) zsh -f "$source_dir/tests/packaging/ZshCompletions.zsh" "$completions" "$@" ;;
    # Our folder alone in fish_complete_path: its files are found by the command's name, as where they are
    # installed, and an installed copy elsewhere cannot stand in for them.
    fish)
      fish --no-config -c 'set -g fish_complete_path $argv[1]
        for line in $argv[2..]
          complete -C $line
          echo ==done==
        end' "$completions" "$@"
      ;;
  esac
}

# The answers to each line, as one sorted line of words each: without fish's descriptions after a tab, without
# the "--option=" that fish repeats before a value, and a folder's name without the slash fish adds.
answers() {
  local lines=("$@") index=0 match words=()
  while IFS= read -r match; do
    if [ "$match" = ==done== ]; then
      printf '%s\n' "${words[@]}" | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//'
      echo
      words=()
      index=$((index + 1))
      continue
    fi
    match=${match%%$'\t'*}
    local last=${lines[index]##* }
    [[ $last != --*=* ]] || match=${match#"${last%%=*}="}
    words+=("${match%/}")
  done < <(all_matches "${lines[@]}")
}

failures=0
# command line, the answers sorted as text
cases=(
  'iceberg-render --qu' '--quality'
  'iceberg-render --quality ' 'high low'
  'iceberg-render --quality=l' 'low'
  'iceberg-render --cx 0.1 --quality ' 'high low'
  'iceberg-render --preset ' '1 2 3 4 5'
  'iceberg-render --scale=1' '1 10 11 12 13 14 15 16'
  'iceberg-render --cx ' ''
  'iceberg-render --scene ' 'folder photo.JPG scene.png'
  'iceberg-render --preview=sc' 'scene.png'
  'iceberg-render --journey ' 'clip.webm folder scene.png trip.json'
  'iceberg-render --video ' 'clip.webm folder scene.png'
  'iceberg-render --frames ' 'folder'
  'iceberg-render --fr' '--frames --from --from-frames'
  'iceberg-render --batch ' 'clip.webm folder notes.txt photo.JPG scene.png trip.json'
  'iceberg --scale ' '1 10 11 12 13 14 15 16 2 3 4 5 6 7 8 9'
  'iceberg ' 'clip.webm folder photo.JPG scene.png trip.json'
  'iceberg --h' '--help'
)
lines=()
for ((index = 0; index < ${#cases[@]}; index += 2)); do
  lines+=("${cases[index]}")
done
lines+=('iceberg-render --' 'iceberg --')
mapfile -t found < <(answers "${lines[@]}")
[ "${#found[@]}" -eq "${#lines[@]}" ] || { echo "FAILED: $shell answered ${#found[@]} of ${#lines[@]} lines"; exit 1; }
for ((index = 0; index < ${#cases[@]} / 2; ++index)); do
  line=${cases[2 * index]} expected=${cases[2 * index + 1]}
  [ "${found[index]}" = "$expected" ] \
    || { echo "FAILED: $shell: '$line' gives '${found[index]}', not '$expected'"; failures=$((failures + 1)); }
done

# Every option of each program's --help is offered for "--", and nothing else.
index=${#cases[@]}
index=$((index / 2))
for program in iceberg-render iceberg; do
  offered=" ${found[index]} "
  index=$((index + 1))
  help=$(QT_QPA_PLATFORM=offscreen LC_ALL=C "$build/$program" --help) || { echo "FAILED: $program --help"; exit 1; }
  options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  [ -n "$options" ] || { echo "FAILED: no option found in $program --help"; exit 1; }
  for option in $options; do
    [[ $offered == *" $option "* ]] \
      || { echo "FAILED: $shell: $program's completion lacks $option"; failures=$((failures + 1)); }
  done
  for option in $offered; do
    grep -qx -- "$option" <<<"$options" \
      || { echo "FAILED: $shell: $program's completion offers $option, which --help does not name"; failures=$((failures + 1)); }
  done
done

[ "$failures" -eq 0 ] || exit 1
echo "The $shell completions answer"
