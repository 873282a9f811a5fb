#!/bin/sh
# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Runs the MATLAB build script, octave/build_mex.m, as MATLAB users run it
# (`addpath octave; build_mex`), in octave-cli with Octave's mex, into a
# scratch folder. The modules it makes must then give the worked examples'
# results and, given gdb, run the widest path that the processor has
# (kernel_path_check.sh). On x86-64 their machine code must keep AVX2 code in
# the AVX2 path's functions and AVX-512 code in the AVX-512 path's
# (tests/checks/check_isa_separation.sh), and with
# BLEND_NO_AVX2_RUN set to an emulator command (as for package_test.sh) the
# worked examples and the golden table run once more under it. The by-hand
# commands of docs/matlab.md are held to the source list that the script
# reads by tests/checks/check_layers.sh.
#   matlab_recipe.sh OCTAVE [GDB]        OCTAVE: octave-cli, GDB: gdb
set -eu
[ $# -ge 1 ] || { echo "usage: matlab_recipe.sh OCTAVE [GDB]" >&2; exit 2; }
octave=$1
gdb=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/matlab"

cd "$work"
"$octave" --no-gui --norc --no-history --quiet --eval "
  addpath('$root/octave');
  log = evalc ('build_mex (''$out'')');
  % A line as each file starts and one that says where the modules went;
  % nothing but the modules and their help in the folder.
  assert (! isempty (strfind (log, 'build_mex: compiling colblend')), log);
  assert (! isempty (strfind (log, ['are in $out'])), log);
  files = dir ('$out');
  assert (sort ({files(! [files.isdir]).name}), {'colblend.m', 'colblend.mex', 'vecblend.m', 'vecblend.mex'});"
# The worked examples, through both modules and both methods, and the golden
# table, from the files that build_mex made.
examples="
  addpath('$out', '$here');
  assert (which ('vecblend'), fullfile ('$out', 'vecblend.mex'));
  assert (! isempty (strfind (help ('colblend'), 'colblend')));
  exit (worked_examples () + golden_e2e () > 0);"
"$octave" --no-gui --norc --no-history --quiet --eval "$examples"
if [ "$(uname -m)" = x86_64 ]; then
  sh "$root/tests/checks/check_isa_separation.sh" --expect-avx2 --expect-avx512 "$out"/*.mex
fi
sh "$here/no_avx2_run.sh" "$octave" "$examples" "build_mex's modules: the worked examples and the golden table"
echo "the modules that build_mex built give the worked examples' results"

if [ -n "$gdb" ]; then sh "$here/kernel_path_check.sh" "$octave" "$gdb" "addpath('$out')" "$out" "$work"; fi
