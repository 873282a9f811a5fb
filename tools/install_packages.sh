#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# install_packages.sh LOG WHAT PACKAGE...: installs the Debian packages that
# are missing, without recommended ones, with apt's output in LOG and one
# line on the terminal. A package written "a|b" is whichever of the two apt
# offers (Octave's headers: liboctave-dev up to Debian 12, octave-dev from
# Debian 13 on). WHAT says what they are for ("make demo"). Run by a user
# without root, it names the command to run as root and fails. A failure
# ends with one line that says its cause.
# install_packages.sh --make LOG WHAT PACKAGE...: the same for the Makefile,
# which stops with that line itself: its progress goes to stderr, the line to
# stdout, and it succeeds.
# LOG, and any folder made for it, belong to the owner of the folder they are
# made in: root's `make demo` in a user's clone leaves nothing the user
# cannot write.
set -eu
usage="usage: install_packages.sh [--make] LOG WHAT PACKAGE..."
for_make=""
if [ "${1:-}" = --make ]; then for_make=1; shift; fi
[ -n "${1:-}" ] && [ -n "${2:-}" ] || { echo "$usage" >&2; exit 2; }
log=$1
what=$2
shift 2

say() { if [ -n "$for_make" ]; then echo "$1" >&2; else echo "$1"; fi; }
fail() { if [ -n "$for_make" ]; then echo "$1"; exit 0; else echo "$1" >&2; exit 1; fi; }

installed() { dpkg-query -W -f '${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=""
for p in "$@"; do
  found=""
  for a in $(echo "$p" | tr '|' ' '); do
    if installed "$a"; then found=1; fi
  done
  if [ -z "$found" ]; then
    missing="$missing $p"
  fi
done
[ -n "$missing" ] || exit 0

# The alternative of "a|b" that apt offers (apt-cache needs no root), or
# nothing.
pick() {
  for a in $(echo "$1" | tr '|' ' '); do
    if apt-cache policy "$a" 2>/dev/null | grep -q 'Candidate: [0-9]'; then echo "$a"; return; fi
  done
}

if [ "$(id -u)" != 0 ]; then
  # A command that can be pasted: each alternative resolved where apt's
  # lists know one, else named as "a or b".
  named=""
  for p in $missing; do
    a=$(pick "$p")
    [ -n "$a" ] || a=$(echo "$p" | sed 's/|/ or /g')
    named="$named $a"
  done
  fail "Please install these Debian packages for $what (as root: apt-get install --no-install-recommends$named)"
fi

# The log's folder, made where missing, and the log get the owner of the
# nearest folder that exists.
folder=$(dirname "$log")
top=$folder
while [ ! -d "$top" ]; do top=$(dirname "$top"); done
owner=$(stat -c %u:%g "$top")
mkdir -p "$folder"
: > "$log"
if [ "$owner" != 0:0 ]; then
  made=$folder
  while [ "$made" != "$top" ]; do chown "$owner" "$made"; made=$(dirname "$made"); done
  chown "$owner" "$log"
fi

# The packages apt offers for the missing ones, each alternative resolved,
# and those it knows none of.
choose() {
  chosen=""
  unknown=""
  for p in $missing; do
    a=$(pick "$p")
    if [ -n "$a" ]; then chosen="$chosen $a"; else unknown="$unknown $p"; fi
  done
}
export DEBIAN_FRONTEND=noninteractive
if ! apt-get update >>"$log" 2>&1; then
  # A stale or unreachable source fails the update; the lists already here
  # may still know every package that is missing.
  cause=$(grep -E '^E:' "$log" | head -n 1 | sed 's/[.]$//')
  [ -n "$cause" ] || cause=$(grep -E '^Err:' "$log" | head -n 1)
  choose
  if [ -n "$unknown" ]; then
    fail "apt-get update failed, and apt's lists know none of:$(echo "$unknown" | sed 's/|/ or /g') (wanted for $what:$(echo "$missing" | sed 's/|/ or /g')); the cause: ${cause:-in $log}"
  fi
  say "apt-get update failed (${cause:-see $log}); going on with the package lists already on this machine, which know every package wanted"
else
  choose
  [ -z "$unknown" ] || fail "apt offers none of:$(echo "$unknown" | sed 's/|/ or /g') (wanted for $what)"
fi
# Octave and its headers bring most of what is fetched, a few hundred MB.
say "Installing for $what:$chosen (without recommended packages; a few minutes on a fresh system; apt's output: $log)"
if ! apt-get install -y --no-install-recommends $chosen >>"$log" 2>&1; then
  tail -n 20 "$log" >&2
  fail "apt-get install failed; its output is in $log"
fi
