#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# install_packages.sh LOG WHAT PACKAGE...: installs the Debian packages that
# are missing, without recommended ones, with apt's output in LOG and one
# line on the terminal. A package written "a|b" is whichever of the two apt
# offers (Octave's headers: liboctave-dev up to Debian 12, octave-dev from
# Debian 13 on). WHAT says what they are for ("make demo").
set -eu
log=${1:?usage: install_packages.sh LOG WHAT PACKAGE...}
what=${2:?usage: install_packages.sh LOG WHAT PACKAGE...}
shift 2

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
  echo "Please install these Debian packages for $what (as root: apt-get install --no-install-recommends$named)" >&2
  exit 1
fi

mkdir -p "$(dirname "$log")"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get update >"$log" 2>&1; then
  echo "apt-get update failed; its output is in $log" >&2
  exit 1
fi
chosen=""
for p in $missing; do
  a=$(pick "$p")
  if [ -z "$a" ]; then echo "apt offers none of: $p" >&2; exit 1; fi
  chosen="$chosen $a"
done
# Octave and its headers bring most of what is fetched, a few hundred MB.
echo "Installing for $what:$chosen (without recommended packages; a few minutes on a fresh system; apt's output: $log)"
if ! apt-get install -y --no-install-recommends $chosen >>"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "apt-get install failed; its output is in $log" >&2
  exit 1
fi
