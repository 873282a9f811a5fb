#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Builds the package tarball from the tree, installs it with pkg into a
# throw-away home, and checks in a fresh octave-cli that `pkg load` gives
# working functions with their help. Nothing outside the temporary folder is
# touched: the install is local and every per-user folder points into it.
# On x86-64 the installed module files are read too: AVX2 code only in the
# AVX2 path's functions, AVX-512 code only in the AVX-512 path's
# (tests/checks/check_isa_separation.sh). Given gdb as well,
# it then checks which kernel path the installed modules run
# (kernel_path_check.sh).
#   package_test.sh [OCTAVE [GDB]]   OCTAVE: octave-cli (the default), GDB: gdb
# pkg install compiles with the flags that mkoctfile takes from the
# environment (CXXFLAGS, LDFLAGS), so a caller may set those. With
# BLEND_NO_AVX2_RUN set to an emulator command (say env
# OPENBLAS_CORETYPE=Nehalem qemu-x86_64 -cpu Nehalem: OpenBLAS must not be
# told of another processor than the emulated one), the same checks run once
# more inside octave-cli under it: a
# processor without AVX, which the AVX2 path would kill at its first
# instruction, so the automatic choice there can only be the SSE2 path.
set -eu
octave=${1:-octave-cli}
gdb=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
# Octave puts the current folder first on its path: run where no module is.
cd "$work"

sh "$root/octave/package/make_package.sh" "$work/dist"
tarball=$(ls "$work"/dist/*.tar.gz)
name=$(sed -n 's/^Name: *//p' "$root/octave/package/DESCRIPTION")

run() { "$octave" --no-gui --norc --no-history --quiet --eval "$1"; }
modules="{'colblend'"
if [ -f "$root/vecblend/gateway.cpp" ]; then modules="$modules, 'vecblend'"; fi
modules="$modules}"

run "pkg install -local '$tarball'"
check="addpath('$here'); pkg load $name; exit(package_check('$work', $modules) > 0)"
run "$check"
if [ "$(uname -m)" = x86_64 ]; then
  sh "$root/tests/checks/check_isa_separation.sh" --expect-avx2 --expect-avx512 $(find "$HOME" -name '*.oct')
fi
sh "$here/no_avx2_run.sh" "$octave" "$check" "the same checks"
if [ -n "$gdb" ]; then sh "$here/kernel_path_check.sh" "$octave" "$gdb" "pkg load $name" "$HOME" "$work"; fi
