#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# On a 32-bit Octave (Debian 12's i386 Octave, in a debootstrap chroot that
# runs natively on x86-64, kept in the chroot cache beside the version
# tests'), `pkg install` of the package tarball stops at once, before any
# compile, with the message that a 64-bit Octave is needed, and installs
# nothing. Needs root (debootstrap, chroot, mount).
#   octave32_test.sh [RELEASE]        default bookworm
{
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${BLEND_CHROOT_CACHE:-/var/cache/linblend-octave-chroots}
release=${1:-bookworm}
if [ "$(id -u)" != 0 ]; then
  echo "octave32_test.sh needs root (debootstrap, chroot and mount); run it as root" >&2
  exit 1
fi
[ "$(uname -m)" = x86_64 ] || { echo "octave32_test.sh runs on x86-64 only (an i386 chroot)"; exit 1; }
. "$root/tools/chroots.sh"

dir="$cache/$release-i386"
enter_chroot "$release" "$dir" i386
in_chroot "$dir" "dpkg -s octave liboctave-dev make >/dev/null 2>&1 || apt-get install -y -qq octave liboctave-dev make >/dev/null"

work=/tmp/linblend-octave32
rm -rf "$dir$work"
mkdir -p "$dir$work/home"
sh "$root/octave/package/make_package.sh" "$dir$work" >/dev/null
tarball=$(cd "$dir$work" && ls *.tar.gz)
status=0
in_chroot "$dir" "cd $work && HOME=$work/home octave-cli --no-gui --norc --no-history --quiet \
  --eval \"pkg install -local $tarball\"" > "$dir$work/log" 2>&1 || status=$?
failures=0
if [ "$status" -eq 0 ]; then
  echo "FAIL: pkg install succeeded on a 32-bit Octave"; failures=1
fi
if ! grep -q "linblend needs a 64-bit Octave: this Octave indexes arrays with 32-bit integers" "$dir$work/log"; then
  echo "FAIL: pkg install did not stop with the 64-bit message"; failures=1
fi
# Stopped before the build: no compiler ran, nothing was installed.
if grep -Eq "mkoctfile|g\+\+|static_assert" "$dir$work/log"; then
  echo "FAIL: the build started"; failures=1
fi
if [ -n "$(find "$dir$work/home" -name '*.oct' -o -name octave_packages | head -n 1)" ]; then
  echo "FAIL: something was installed"; failures=1
fi
echo "-- pkg install on $(in_chroot "$dir" "octave-cli --version | head -n 1") ($(in_chroot "$dir" "dpkg --print-architecture")):"
cat "$dir$work/log"
rm -rf "$dir$work"
cleanup
exec 9>&-
[ "$failures" -eq 0 ] || exit 1
echo "32-bit Octave: pkg install stops with the 64-bit message; passed"
exit 0
}
