#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of kestrune-qr, loaded as bash-completion loads it:
# each row is a command line (the cursor at its end) and words that must be
# among the completions.  usage: completion-test.sh COMPLETION_FILE
set -uo pipefail
. /usr/share/bash-completion/bash_completion || { echo "no bash-completion" >&2; exit 77; }
. "$1"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/list.txt"

failed=0
check() {
  local line=$1; shift
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _kestrune_qr kestrune-qr "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  for want in "$@"; do
    # A here-string, not a pipe: grep -q ends at its first match, and under
    # pipefail a printf still writing into the pipe would die of SIGPIPE
    # and turn the match into a failure.
    if ! grep -qxF -- "$want" <<<"$(printf '%s\n' "${COMPREPLY[@]}")"; then
      echo "FAIL: '$line' does not offer '$want' (got: ${COMPREPLY[*]})"
      failed=1
    fi
  done
}

check "kestrune-qr -t " PNG SVG EPS UTF8 ANSIUTF8 ANSI ASCII
check "kestrune-qr --type A" ANSIUTF8 ANSI ASCII
check "kestrune-qr -l " L M Q H
check "kestrune-qr --mask " auto 0 7
check "kestrune-qr --encoding u" utf8
check "kestrune-qr --encoding " raw ansi utf8
check "kestrune-qr --ba" --batch
check "kestrune-qr --lo" --lossy
check "kestrune-qr --sc" --scale=
check "kestrune-qr --sym" --symbol-version= --symversion=
check "kestrune-qr --stri" --strict-version
check "kestrune-qr -" -o -t -s -m -d -l -v -V -h
check "kestrune-qr -r $folder/li" "$folder/list.txt"
check "kestrune-qr --batch -o $folder/li" "$folder/list.txt"
[ "$failed" = 0 ] && echo "completion: all rows pass"
exit $failed
