#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# check_readme.sh ROOT (the source root)
# What the README shows a reader exists, so that it cannot drift from the
# tree:
# - every `make <target>` it gives (at the start of a code line or of an
#   inline code span) is a target of the Makefile;
# - every path in its code (a word with a slash) and every link to a file is
#   a file or folder of the tree, or lies under a folder that the build
#   makes (build/, build-<kind>/, dist/), which the Makefile then names;
#   <placeholders> stand for any name; the tarball it names has
#   DESCRIPTION's version;
# - its list of the differences from interp1 is, line for line, the list of
#   both help texts (octave/help/<name>.m).
set -eu
[ -n "${1:-}" ] || { echo "usage: check_readme.sh ROOT" >&2; exit 2; }
root=$1
cd "$root"
readme=README.md
failures=0
fail() { echo "FAIL README: $*"; failures=$((failures + 1)); }

# Inline code spans, and the lines of fenced code blocks without their
# comments (# or %, after a blank), one per line.
code=$(awk '
  /^```/ { fenced = !fenced; next }
  fenced { sub(/[ \t]+[#%].*$/, ""); print; next }
  {
    line = $0
    while (match(line, /`[^`]+`/)) {
      print substr(line, RSTART + 1, RLENGTH - 2)
      line = substr(line, RSTART + RLENGTH)
    }
  }' "$readme")

targets=$(make -pRrq -f Makefile __no_target__ 2>/dev/null |
  awk -F: '/^[a-zA-Z0-9][^$#\/\t=%]*:([^=]|$)/ { print $1 }' | sort -u)
for target in $(printf '%s\n' "$code" | sed -n 's/^ *make  *\([A-Z_]*=[^ ]*  *\)*\([a-z][a-z0-9-]*\).*/\2/p' | sort -u); do
  printf '%s\n' "$targets" | grep -qx "$target" || fail "make $target: the Makefile has no such target"
done

links=$(sed -n 's/.*](\([^)#:]*\)).*/\1/p' "$readme")
paths=$(printf '%s\n' "$code" | tr ' \t(),;"'"'" '\n' |
  grep '^[A-Za-z0-9_.<][A-Za-z0-9_.<>*-]*/[A-Za-z0-9_.<>*/-]*$' | grep -v '^[0-9.]*/[0-9.]*$' || true)
for path in $(printf '%s\n%s\n' "$links" "$paths" | sort -u); do
  pattern=$(printf '%s' "$path" | sed 's/<[^>]*>/*/g; s,/$,,')
  # shellcheck disable=SC2086 # the pattern is meant to be expanded
  set -- $pattern
  [ -e "$1" ] && continue
  first=${path#./}
  first=${first%%/*}
  case $first in
    build|build-*|dist)
      grep -q "\b${first%%-*}\b" Makefile || fail "$path: the Makefile makes no $first/"
      ;;
    *) fail "$path: no such file or folder" ;;
  esac
done

# The package's version wherever the README names the tarball.
version=$(sed -n 's/^Version: *//p' octave/package/DESCRIPTION)
for named in $(grep -o 'linblend-[0-9][0-9.]*[0-9]' "$readme" | sort -u); do
  [ "$named" = "linblend-$version" ] || fail "$named: DESCRIPTION's version is $version"
done

# The differences from interp1, without comment signs and indentation.
differences() {
  sed 's/^%//; s/^[ \t]*//' | awk '/^Differences from interp1/ { on = 1 } on && /^$/ { exit } on'
}
listed=$(awk '/^```/ { fenced = !fenced; print ""; next } fenced' "$readme" | differences)
[ -n "$listed" ] || fail "no list of the differences from interp1"
for help in octave/help/*.m; do
  [ "$(differences < "$help")" = "$listed" ] || fail "its differences from interp1 are not those of $help"
done

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "README: every make target and path it shows exists; its differences from interp1 are the help's"
