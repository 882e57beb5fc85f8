# Completes each command line given as an argument in an interactive zsh, as a Tab would with the completions of
# FOLDER first in fpath, and prints the matches offered, one a line, each line's followed by "==done==".
#   zsh -f ZshCompletions.zsh FOLDER LINE...
# Completion runs only inside the line editor, so the lines are typed into a zsh on a pseudo-terminal whose Tab is
# bound to a widget that writes down what the completion functions hand to compadd.
zmodload zsh/zpty || exit 1
export ICEBERG_COMPLETIONS=$1 ICEBERG_ANSWERS=$PWD/.zsh-answers
shift

setup='
fpath=($ICEBERG_COMPLETIONS $fpath)
autoload -Uz compinit && compinit -u -D
unsetopt beep
PS1=
compadd() {
  # Calls that only gather matches, made by the completion functions themselves, add nothing.
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then
    builtin compadd "$@"
    return
  fi
  local -a offered
  builtin compadd -O offered "$@"
  (( ${#offered} )) && print -rl -- $offered >>$ICEBERG_ANSWERS
  builtin compadd "$@"
}
_iceberg_capture() {
  _main_complete
  print -r -- "==done==" >>$ICEBERG_ANSWERS
  # Nothing inserted or listed: the line stays as typed.
  compstate[insert]=''
  compstate[list]=''
}
zle -C iceberg-capture complete-word _iceberg_capture
bindkey "^I" iceberg-capture
'
print -r -- $setup >.zsh-setup
zpty shell TERM=dumb zsh -f -i || exit 1
zpty -w shell 'source ./.zsh-setup'
for line in "$@"; do
  rm -f $ICEBERG_ANSWERS
  zpty -w -n shell "$line"$'\t'
  # At most ten seconds for one Tab, on a busy machine.
  for tenth in {1..200}; do
    [[ -f $ICEBERG_ANSWERS ]] && grep -qx '==done==' $ICEBERG_ANSWERS && break
    sleep 0.05
  done
  if ! [[ -f $ICEBERG_ANSWERS ]] || ! grep -qx '==done==' $ICEBERG_ANSWERS; then
    print -u2 "zsh gave no answer to '$line'"
    exit 1
  fi
  cat $ICEBERG_ANSWERS
  # Ctrl+U empties the line for the next one.
  zpty -w -n shell $'\C-u'
done
zpty -d shell
rm -f $ICEBERG_ANSWERS .zsh-setup
