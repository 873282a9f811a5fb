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
alternatives=""
for p in "$@"; do
  found=""
  for a in $(echo "$p" | tr '|' ' '); do
    if installed "$a"; then found=1; fi
  done
  if [ -z "$found" ]; then
    missing="$missing $p"
    case $p in *'|'*) alternatives=1 ;; esac
  fi
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" != 0 ]; then
  hint=""
  [ -z "$alternatives" ] || hint="; a|b: either one"
  echo "Please install these Debian packages for $what (as root: apt-get install --no-install-recommends$missing$hint)" >&2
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
  pick=""
  for a in $(echo "$p" | tr '|' ' '); do
    if [ -z "$pick" ] && apt-cache policy "$a" 2>/dev/null | grep -q 'Candidate: [0-9]'; then pick=$a; fi
  done
  if [ -z "$pick" ]; then echo "apt offers none of: $p" >&2; exit 1; fi
  chosen="$chosen $pick"
done
# Octave and its headers bring most of what is fetched, a few hundred MB.
echo "Installing for $what:$chosen (without recommended packages; a few minutes on a fresh system; apt's output: $log)"
if ! apt-get install -y --no-install-recommends $chosen >>"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "apt-get install failed; its output is in $log" >&2
  exit 1
fi
