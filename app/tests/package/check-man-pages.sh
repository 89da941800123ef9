#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page renders through man without a warning and has the
# sections a reader looks for.  usage: check-man-pages.sh PAGE...
set -uo pipefail
failed=0
for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; failed=1; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'SEE ALSO'; do
    grep -q "^$section" <<<"$text" || { echo "$page: no $section"; failed=1; }
  done
done
[ "$failed" = 0 ] && echo "manual pages: clean"
exit $failed
