#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# The whole test suite on the Octave of other Debian releases, each in a
# minimal Debian chroot made with debootstrap:
#   bullseye Debian 11, Octave 6.2 (g++ 10, CMake 3.18), the oldest tested
#   trixie   Debian 13, Octave 9.4
#   forky    Debian testing, Octave 11.3
# The chroots are kept in a cache folder outside the clone (BLEND_CHROOT_CACHE,
# default /var/cache/linblend-octave-chroots), so that later runs reuse them
# with the packages they installed. In each chroot, from a fresh clone of
# this repository's HEAD: `make test` (which installs what it needs with
# apt-get), then the package tarball installed with pkg and tested there,
# the worked examples, the golden table through both bindings and the
# binding-agreement test, and the package once more as a processor without
# AVX (qemu-user's Nehalem). With BLEND_VERSIONS_BENCH=1 it also times both
# bindings against interp1 in each chroot; with BLEND_VERSIONS_BENCH=only it
# only times them, in the chroot's last clone and build where there is one.
#   octave_versions.sh [RELEASE...]       needs root: debootstrap, chroot, mount
#
# The whole script is one brace group, read before any of it runs, so that
# editing the file while a run goes on cannot change what that run does.
{
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${BLEND_CHROOT_CACHE:-/var/cache/linblend-octave-chroots}
releases=${*:-bullseye trixie forky}
bench=${BLEND_VERSIONS_BENCH:-0}

if [ "$(id -u)" != 0 ]; then
  echo "octave_versions.sh needs root (debootstrap, chroot and mount); run it as root" >&2
  exit 1
fi
. "$root/tools/chroots.sh"

run_release() {  # run_release <release>
  release=$1
  dir="$cache/$release"
  enter_chroot "$release" "$dir"
  # make runs the rest: `make test` installs what it needs itself.
  in_chroot "$dir" "command -v make >/dev/null || apt-get install -y -qq make >/dev/null"

  clone=/work/linblend
  if [ "$bench" = only ] && [ -d "$dir$clone/build/octave" ]; then
    # The benchmark scripts as they are now, on the last build.
    cp -R "$root"/bench/peers/. "$dir$clone/bench/peers/"
  else
    rm -rf "$dir$clone"
    mkdir -p "$dir/work"
    tree_git clone -q --no-hardlinks "$root" "$dir$clone"
    echo "== $release: make test (a fresh clone of $(tree_git -C "$root" rev-parse --short HEAD))"
    in_chroot "$dir" "cd $clone && make test"
  fi
  version=$(in_chroot "$dir" "octave-cli --version" | sed -n '1s/.*version //p')
  if [ "$bench" != only ]; then
    # The package as this release's mkoctfile builds it (with LTO from Debian
    # 13 on), installed and checked, then checked again as a processor
    # without AVX.
    echo "== $release, Octave $version: the package (also as a processor without AVX), the worked examples, the golden table, the bindings"
    in_chroot "$dir" "command -v qemu-x86_64 >/dev/null || apt-get install -y -qq qemu-user >/dev/null"
    in_chroot "$dir" "cd $clone && \
      BLEND_NO_AVX2_RUN='env OPENBLAS_CORETYPE=Nehalem qemu-x86_64 -cpu Nehalem' sh octave/tests/package_test.sh octave-cli && \
      cd build && ctest --output-on-failure -R 'octave_(golden|bindings_agree|result_lifetime)'"
  fi
  if [ "$bench" != 0 ]; then
    echo "== $release, Octave $version: speed"
    in_chroot "$dir" "cd $clone/build && ctest -V -R '^octave_binding_mex\$' | grep -o 'MEX interface:.*'"
    in_chroot "$dir" "cd $clone && taskset -c ${BLEND_BENCH_CPU:-1} octave-cli --no-gui --norc --quiet \
      --eval \"addpath('bench/peers'); versions_octave('build/octave', 'build/octave-mex')\""
  fi
  cleanup
  exec 9>&-
  echo "== $release, Octave $version: passed"
}

for release in $releases; do
  run_release "$release"
done
exit 0
}
